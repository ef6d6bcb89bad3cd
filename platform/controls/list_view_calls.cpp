#include "platform/controls/list_view_calls.h"

#include "platform/controls/list_view_messages.h"
#include "platform/controls/list_view_records.h"
#include "platform/core/message_loop.h"

namespace platform {

int32_t ListSelectedRow(WindowHandle list) {
    return static_cast<int32_t>(
        SendMessage(list, ListViewMsg::FindNextRow, static_cast<WParam>(-1), RowState::Selected));
}

int32_t ListInsertRow(WindowHandle list, int32_t index, const char16_t* text) {
    RowRecord record;
    // Without the State bit the list makes no state change for the new row.
    record.mask = RowField::Text;
    record.row = index;
    record.text = text;
    return static_cast<int32_t>(
        SendMessage(list, ListViewMsg::InsertRow, 0, reinterpret_cast<LParam>(&record)));
}

bool ListSetRowText(WindowHandle list, int32_t row, int32_t column, const char16_t* text) {
    // The mask stays unset because the list's handler for this message doesn't read it.
    RowRecord record;
    record.column = column;
    record.text = text;
    return SendMessage(list, ListViewMsg::SetRowText, static_cast<WParam>(row),
                       reinterpret_cast<LParam>(&record)) != 0;
}

bool ListSetRowState(WindowHandle list, int32_t row, uint32_t state, uint32_t mask) {
    RowRecord record;
    record.mask = RowField::State;
    record.state = state;
    record.stateMask = mask;
    return SendMessage(list, ListViewMsg::SetRowState, static_cast<WParam>(row),
                       reinterpret_cast<LParam>(&record)) != 0;
}

void ListSelectRow(WindowHandle list, int32_t row) {
    // Both bits stand in value and mask, 1 | 2 = 3; the focus bit is what makes the list scroll
    // the row into view.
    ListSetRowState(list, row, RowState::Selected | RowState::Focused,
                    RowState::Selected | RowState::Focused);
}

int32_t ListInsertColumn(WindowHandle list, int32_t index, ListColumnAlign align, int32_t width,
                         const char16_t* caption) {
    ColumnRecord record;
    record.mask = ColumnField::Format | ColumnField::Width;
    // Leaving the Text bit out makes the list ignore the null caption.
    if (caption != nullptr)
        record.mask |= ColumnField::Text;
    record.format = align == ListColumnAlign::Right ? ColumnFormat::Right : ColumnFormat::Left;
    record.width = width;
    record.text = caption;
    return static_cast<int32_t>(SendMessage(list, ListViewMsg::InsertColumn,
                                            static_cast<WParam>(index),
                                            reinterpret_cast<LParam>(&record)));
}

bool ListDeleteRow(WindowHandle list, int32_t row) {
    return SendMessage(list, ListViewMsg::DeleteRow, static_cast<WParam>(row), 0) != 0;
}

void ListDeleteAllRows(WindowHandle list) {
    SendMessage(list, ListViewMsg::DeleteAllRows, 0, 0);
}

void ListSetSelectionMark(WindowHandle list, int32_t row) {
    SendMessage(list, ListViewMsg::SetSelectionMark, 0, static_cast<LParam>(row));
}

void ListSetExtendedStyle(WindowHandle list, uint32_t mask, uint32_t value) {
    SendMessage(list, ListViewMsg::SetExtendedStyle, mask, value);
}

int32_t ListTopRow(WindowHandle list) {
    return static_cast<int32_t>(SendMessage(list, ListViewMsg::GetTopRow, 0, 0));
}

void ListSetTopRow(WindowHandle list, int32_t row) {
    SendMessage(list, ListViewMsg::SetTopRow, static_cast<WParam>(row), 0);
}

WindowHandle ListEditLabel(WindowHandle list, int32_t row) {
    return reinterpret_cast<WindowHandle>(
        SendMessage(list, ListViewMsg::EditLabel, static_cast<WParam>(row), 0));
}

WindowHandle ListLabelEditor(WindowHandle list) {
    return reinterpret_cast<WindowHandle>(SendMessage(list, ListViewMsg::GetLabelEditor, 0, 0));
}

int32_t EditedRow(const void* header) {
    // The cast is unchecked: the header must belong to a notification with code EndLabelEdit,
    // since a RowChanged record has another type.
    return static_cast<const LabelEditEndRecord*>(header)->row;
}

} // namespace platform
