/*
 * Joins a row model to a window: messages come in, are unpacked into calls on the model, and
 * painting draws the rows the model says are in view. The state is attached to the window at
 * creation, and handlers reach it through State(), asking again after steps that can notify the
 * parent, because the parent may destroy the list while it answers. Row changes travel the other
 * way, from the model through a listener to the parent. Renaming a row puts an edit box over its
 * label and places a procedure in front of the box's own, so that Enter, Esc and the loss of focus
 * all end in EndEdit.
 */
#include "platform/controls/list_view.h"

#include "platform/controls/cell_place.h"
#include "platform/controls/control_classes.h"
#include "platform/controls/control_keys.h"
#include "platform/controls/control_paint.h"
#include "platform/controls/control_styles.h"
#include "platform/controls/edit_messages.h"
#include "platform/controls/list_view_model.h"
#include "platform/core/default_proc.h"
#include "platform/core/focus.h"
#include "platform/core/message_loop.h"
#include "platform/core/paint.h"
#include "platform/core/virtual_keys.h"
#include "platform/core/window_cells.h"
#include "platform/core/window_internal.h"
#include "platform/core/windows.h"
#include "platform/dialogs/dialog_template.h"
#include "platform/dialogs/dialogs.h"
#include "platform/gdi/cell_drawing.h"
#include "platform/gdi/drawing.h"
#include "platform/gdi/gdi_objects.h"
#include "platform/render/geometry.h"
#include "platform/render/text_cells.h"

#include <algorithm>
#include <string>
#include <typeinfo>

namespace platform {
namespace {

// Column widths are pixels; a line layout's column is a terminal column or one pixel.
int32_t PixelsPerCell() {
    // Painting, hit testing and the placing of the label editor all pass this value to the model;
    // with different values, taps and the editor would miss the drawn columns.
    return ScreenShowsPixels() ? 1 : PixelsPerColumn;
}

// The window owns this object as its data. The model inside it keeps a plain pointer back to it as
// listener, so the object must not move once created.
struct ListViewState final : WindowData, ListViewListener {
    WindowHandle window = nullptr;
    ListViewModel model;
    bool border = false;
    WindowHandle editor = nullptr;
    // LabelEditorProc forwards to it. It is read from the editor window just before that window's
    // procedure is replaced.
    WindowProcedure editorProcedure = nullptr; // the edit box's own procedure
    // Moving the focus away from the editor or destroying it can send it KillFocus, which calls
    // EndEdit again; this flag makes the inner call return at once.
    bool ending = false;                       // a label edit is being ended

    // Each row change reaches the parent at once, while the model is still making changes.
    void OnRowChanged(const ListRowChange& change) override {
        // The record lives on the stack, so the parent may use it only while it handles the
        // message.
        RowChangedRecord record;
        record.header.source = window;
        record.header.sourceId = static_cast<uintptr_t>(ControlId(window));
        record.header.code = ListViewNotify::RowChanged;
        record.row = change.row;
        record.column = 0;
        record.newState = change.newState;
        record.oldState = change.oldState;
        record.changed = RowChange::State;
        // Comes before the send: the parent may destroy the list in its answer, and nothing of
        // this object is touched after that.
        InvalidateArea(window, nullptr, true);
        SendMessage(GetParent(window), Msg::Notify, record.header.sourceId,
                    reinterpret_cast<LParam>(&record));
    }
};

// The state is asked for on every message, three times a row while a list is filled: an exact
// type check costs less than a cast that searches the class tree.
ListViewState* State(WindowHandle window) {
    // Gives null for a window without data or with data of another type, so callers must check the
    // result. Because the type is final, the exact comparison cannot miss a derived one.
    WindowData* data = GetWindowData(window);
    return data != nullptr && typeid(*data) == typeid(ListViewState)
               ? static_cast<ListViewState*>(data)
               : nullptr;
}

// Column formats of the column record and the model's alignments.
struct FormatAlign {
    int32_t format;
    ColumnAlign align;
};
constexpr FormatAlign FormatAligns[] = {
    {ColumnFormat::Left, ColumnAlign::Left},
    {ColumnFormat::Right, ColumnAlign::Right},
    {ColumnFormat::Center, ColumnAlign::Center},
};

ColumnAlign AlignOf(int32_t format) {
    // Only the low two bits of the format choose the alignment. Higher bits are ignored, and a
    // value that the table lacks counts as left.
    for (const FormatAlign& f : FormatAligns)
        if (f.format == (format & 3))
            return f.align;
    return ColumnAlign::Left;
}

int Inset(const ListViewState& state) {
    return state.border ? 1 : 0;
}

// The cells between the border columns.
int InnerWidth(WindowHandle window, const ListViewState& state) {
    // A bordered window 20 cells wide leaves 18; one that is a single cell wide gives 0 instead of
    // -1.
    return std::max(0, GetClientCells(window).Width() - 2 * Inset(state));
}

int HeaderRows(const ListViewState& state) {
    return state.model.Options().header ? 1 : 0;
}

// True while the window or one of its ancestors is being destroyed.
bool BeingDestroyed(WindowHandle window) {
    // Walks up the parent chain until a handle has no record. The list itself may not be marked
    // yet when an ancestor is already going down.
    for (const WindowRecord* r = internal::Record(window); r; r = internal::Record(r->parent))
        if (r->destroying)
            return true;
    return false;
}

// ---- Label editing

LResult LabelEditorProc(WindowHandle editor, uint32_t message, WParam wParam, LParam lParam);

// Ends the running label edit: the parent gets -176 while the editor still exists, then the
// editor goes. cancelled: Esc; otherwise Enter or the focus went elsewhere.
void EndEdit(WindowHandle window, bool cancelled) {
    ListViewState* state = State(window);
    // Also the way out for the nested call that the focus change or the destruction further down
    // can cause.
    if (!state || !state->editor || state->ending)
        return;
    state->ending = true;
    // Editor and focus are noted before the parent is told, since its answer can change both.
    const WindowHandle editor = state->editor;
    const bool hadFocus = GetFocus() == editor;
    // One unit more than the length leaves room for the closing NUL. For "abc" the buffer has 4
    // units, and the resize cuts it to the 3 that were copied.
    std::u16string text(static_cast<size_t>(std::max(0, WindowTextLength(editor))) + 1, u'\0');
    text.resize(
        static_cast<size_t>(GetWindowText(editor, text.data(), static_cast<int>(text.size()))));
    // The result is held in a local, because the list and its model may be gone once the parent
    // has answered.
    const LabelEditEnd end =
        cancelled ? state->model.CancelLabelEdit() : state->model.EndLabelEdit(text);
    // A list that is going down, alone or with an ancestor, sends no notification and stores no
    // label.
    if (!BeingDestroyed(window)) {
        LabelEditEndRecord record;
        record.header.source = window;
        record.header.sourceId = static_cast<uintptr_t>(ControlId(window));
        record.header.code = ListViewNotify::EndLabelEdit;
        record.row = end.row;
        // Null tells the parent that the edit was cancelled. A label edited down to nothing still
        // arrives as a string, an empty one.
        record.text = cancelled ? nullptr : end.text.c_str();
        const LResult accept = SendMessage(GetParent(window), Msg::Notify, record.header.sourceId,
                                           reinterpret_cast<LParam>(&record));
        // A parent that answers non-zero lets the list take the new label itself.
        state = State(window);
        if (state && accept && !cancelled && end.row >= 0)
            state->model.SetRowText(end.row, 0, end.text);
    }
    state = State(window);
    // The list takes the focus back only if the editor had it on entry; if the user has gone to
    // another control, the focus stays there.
    if (hadFocus && IsWindow(window) && !BeingDestroyed(window))
        SetFocus(window);
    if (IsWindow(editor))
        DestroyWindow(editor);
    if (state) {
        if (state->editor == editor)
            state->editor = nullptr;
        state->ending = false;
    }
    if (IsWindow(window))
        InvalidateArea(window, nullptr, true);
}

// The editor is made as a direct child of the list, so its parent is always the list that started
// the edit.
WindowHandle ListOf(WindowHandle editor) {
    return GetParent(editor);
}

// Stands in front of the edit box's own procedure during a label edit. It takes the keys and the
// focus loss that end the edit and passes the remaining messages on.
LResult LabelEditorProc(WindowHandle editor, uint32_t message, WParam wParam, LParam lParam) {
    const WindowHandle list = ListOf(editor);
    ListViewState* state = State(list);
    const WindowProcedure original = state ? state->editorProcedure : nullptr;
    // Without the list's state or the saved procedure there is nothing to forward to, so the
    // default procedure answers.
    if (!original)
        return DefaultWindowProcedure(editor, message, wParam, lParam);
    switch (message) {
    case Msg::GetDialogCode:
        // Enter and Esc end the edit, not the dialog.
        return CallProcedure(original, editor, message, wParam, lParam) | DialogCode::WantAllKeys;
    case Msg::KeyDown:
        if (wParam == VirtualKey::Return || wParam == VirtualKey::Escape) {
            // The editor is normally destroyed when this returns, so the key must not be forwarded
            // to it.
            EndEdit(list, wParam == VirtualKey::Escape);
            return 0;
        }
        // Asking for all keys brings Tab here instead of to the dialog. It is dropped, so it
        // neither moves the focus nor reaches the text.
        if (wParam == VirtualKey::Tab)
            return 0;
        break;
    case Msg::KillFocus: {
        // The edit box handles the loss first, while its window still exists. Losing the focus is
        // not a cancel: the text is offered to the parent as the new label.
        const LResult result = CallProcedure(original, editor, message, wParam, lParam);
        EndEdit(list, false);
        return result;
    }
    default:
        break;
    }
    return CallProcedure(original, editor, message, wParam, lParam);
}

// Returns the editor's handle, or 0 when no edit could be started.
LResult BeginEdit(WindowHandle window, WParam rowParam) {
    ListViewState* state = State(window);
    if (!state)
        return 0;
    // A row of -1 arrives as a huge unsigned value and turns back into -1 here, which the range
    // check refuses.
    const int32_t row = static_cast<int32_t>(static_cast<LParam>(rowParam));
    // A running edit is finished first and its text offered to the parent. The answer may remove
    // rows or the whole list, so the state and the row are checked only after it.
    if (state->editor)
        EndEdit(window, false);
    state = State(window);
    if (!state || row < 0 || row >= state->model.RowCount())
        return 0;
    // Must come before the editor's line is worked out, which depends on the top row after any
    // scrolling.
    state->model.EnsureVisible(row);
    if (!state->model.BeginLabelEdit(row))
        return 0;
    // Over the row's label: the first column's cells, the whole width when it has none.
    const int inset = Inset(*state);
    const int inner = InnerWidth(window, *state);
    int left = 0;
    // With 30 inner cells and a first column at 0, a label 4 cells wide gets an editor of 8, and
    // one of 20 gets 22. With only 15 inner cells the latter is held to 15.
    int width = inner;
    if (state->model.ColumnCount() > 0) {
        const ColumnSpan first = state->model.ColumnSpans(PixelsPerCell()).front();
        left = std::min(first.x, std::max(0, inner - 1));
        width = std::clamp(first.width, 1, inner - left);
    }
    // Room for the editor's border columns and a few characters.
    width = std::min(inner - left, std::max(width + 2, 8));
    const int y = HeaderRows(*state) + row - state->model.TopRow();
    const Rect cells{inset + left, y, inset + left + width, y + 1};
    const Rect pixels = ClientCellsToPixels(window, cells);
    // A copy of its own, so that the pointer handed to the new window does not depend on the model
    // while the window is being made.
    const std::u16string initial = state->model.EditingInitialText();
    const WindowHandle editor = MakeWindow(
        0, ControlClass::Edit, initial.c_str(),
        Style::Child | Style::Visible | Style::Border | EditBoxStyle::AutoHScroll, pixels.left,
        pixels.top, pixels.Width(), pixels.Height(), window, nullptr, nullptr, nullptr);
    state = State(window);
    // If the list is still there but the editor is not, the model has to leave its editing state,
    // or it would go on believing that a label is being edited.
    if (!editor || !state) {
        if (state)
            state->model.CancelLabelEdit();
        return 0;
    }
    state->editor = editor;
    state->editorProcedure =
        reinterpret_cast<WindowProcedure>(GetWindowSlot(editor, WindowLong::Procedure));
    // The original procedure has to be stored before this line. From here on LabelEditorProc gets
    // the messages first and looks it up in the list's state.
    SetWindowSlot(editor, WindowLong::Procedure, reinterpret_cast<LParam>(&LabelEditorProc));
    // 0 to -1 selects the whole label, so the first character typed replaces it.
    SendMessage(editor, EditMsg::SetSelection, 0, -1);
    SetFocus(editor);
    InvalidateArea(window, nullptr, true);
    // Giving the focus can run code that ends the edit at once; the caller then gets 0 and not a
    // dead handle.
    return reinterpret_cast<LResult>(IsWindow(editor) ? editor : nullptr);
}

// ---- Messages

LResult ListCreate(WindowHandle window, const CreateRecord* create) {
    // Without a create record the style is 0, which means multiple selection, no label editing, no
    // border, and a header, since that bit is a negative one.
    const uint32_t style = create ? create->style : 0;
    ListViewOptions options;
    options.singleSelection = style & ListViewStyle::SingleSelection;
    options.showSelectionAlways = style & ListViewStyle::ShowSelectionAlways;
    options.editLabels = style & ListViewStyle::EditLabels;
    options.header = !(style & ListViewStyle::NoColumnHeader);
    auto state = std::make_unique<ListViewState>();
    state->window = window;
    state->model = ListViewModel(options);
    // Has to follow the assignment above, which replaces the whole model along with any listener.
    // The pointer stays valid when the window takes ownership, as the object itself does not move.
    state->model.SetListener(state.get());
    state->border = style & Style::Border;
    // Moving the state away empties the local pointer, so the last step goes through this
    // reference.
    ListViewState& s = *state;
    SetWindowData(window, std::move(state));
    s.model.SetViewRows(GetClientCells(window).Height());
    return 0;
}

LResult ListSize(WindowHandle window) {
    // The model is given the full height in cells, header line included, just as at creation.
    if (ListViewState* state = State(window))
        state->model.SetViewRows(GetClientCells(window).Height());
    InvalidateArea(window, nullptr, true);
    return 0;
}

// One cell text in its column's cells, cut at the column's end.
void DrawCellText(PaintContext dc, std::u16string_view text, const ColumnSpan& span, int x0, int y,
                  int limit) {
    const int left = x0 + span.x;
    const int room = std::min(span.width - 1, limit - left); // a blank cell between columns
    if (room <= 0 || text.empty())
        return;
    // Text that fills or exceeds the room starts at the left and is cut. With left 5 and room 9, a
    // text 4 cells wide starts at 10 when right-aligned and at 7 when centred.
    int x = left;
    const int width = TextWidthUnits(text);
    if (width < room && span.align == ColumnAlign::Right)
        x = left + room - width;
    else if (width < room && span.align == ColumnAlign::Center)
        x = left + (room - width) / 2;
    TextOutCells(dc, x, y, text, left + room - x);
}

// Paints from back to front: background, scroll marks and side lines, header, rows, and on a pixel
// screen the frame.
LResult ListPaint(WindowHandle window) {
    PaintRecord paint;
    const PaintContext dc = StartPainting(window, &paint);
    ListViewState* state = State(window);
    FillClient(window, dc, ParentBrush(window, dc, Msg::CtlColorListBox));
    // Painting that was started has to be finished even when there is no list to draw.
    if (!state) {
        FinishPainting(window, &paint);
        return 0;
    }
    if (!IsWindowEnabled(window))
        SetTextColour(dc, SystemColour(SysColour::GrayText));
    const ListViewModel& model = state->model;
    const Rect cells = GetClientCells(dc);
    const int inset = Inset(*state);
    // One past the last cell that row text may use; with a border it is the column of the right
    // edge.
    const int limit = cells.Width() - inset;
    const int header = HeaderRows(*state);
    std::vector<ColumnSpan> spans = model.ColumnSpans(PixelsPerCell());
    if (spans.empty())
        spans.push_back({0, limit - inset + 1, ColumnAlign::Left});
    const RowRange range = model.VisibleRange();
    if (state->border && ScreenShowsPixels()) {
        if (header && range.first > 0)
            TextOutBefore(dc, cells.Width() - 1, header, u"▲");
        if (range.last < model.RowCount())
            TextOutBefore(dc, cells.Width() - 1, cells.Height() - 1, u"▼");
    } else if (state->border && cells.Width() >= 2)
        for (int y = 0; y < cells.Height(); ++y) {
            // The right edge shows where more rows lie.
            const char16_t* right = u"│";
            // In a list with a single line for rows, this line is also the bottom one. When rows
            // are hidden on both sides, the upward mark wins.
            if (y == header && range.first > 0)
                right = u"▲";
            else if (y == cells.Height() - 1 && range.last < model.RowCount())
                right = u"▼";
            TextOutCells(dc, 0, y, u"│", 1);
            TextOutBefore(dc, cells.Width(), y, right);
        }
    if (header) {
        CellAttributesScope attributes(dc, AttrUnderline);
        for (int32_t c = 0; c < model.ColumnCount(); ++c)
            DrawCellText(dc, model.Column(c)->text, spans[static_cast<size_t>(c)], inset, 0, limit);
    }
    // The focused list shows its selection reversed; a list that shows its selection without
    // the focus only underlines it, so that the focus can be told apart.
    const bool focused = GetFocus() == window;
    const bool showSelection = focused || model.Options().showSelectionAlways;
    const uint8_t selectedLook = focused ? uint8_t{AttrReverse} : uint8_t{AttrUnderline};
    // At least one pass, so a list without columns still shows its labels.
    const int columns = std::max<int>(1, model.ColumnCount());
    for (int32_t row = range.first; row < range.last; ++row) {
        const int y = header + (row - range.first);
        const bool selected = showSelection && model.GetRowState(row, RowState::Selected);
        const bool full = model.FullRowSelect();
        if (selected) {
            // The highlight covers the row, or the label's cells without full-row select.
            const int right = full ? limit : std::min(limit, inset + spans[0].x + spans[0].width);
            // The blanks carry the look across the gaps between columns and past short texts; the
            // texts are then drawn over them.
            CellAttributesScope attributes(dc, selectedLook);
            TextOutCells(dc, inset + spans[0].x, y,
                         std::u16string(static_cast<size_t>(std::max(0, right - inset)), u' '),
                         right - inset - spans[0].x);
        }
        for (int c = 0; c < columns; ++c) {
            // Without full-row select only the label takes the selected look; the other columns
            // stay plain.
            CellAttributesScope attributes(dc, selected && (full || c == 0) ? selectedLook
                                                                            : uint8_t{AttrNone});
            DrawCellText(dc, model.RowText(row, c), spans[static_cast<size_t>(c)], inset, y, limit);
        }
    }
    // On pixels the frame comes last: a row that reaches the edge never breaks it.
    if (state->border && ScreenShowsPixels()) {
        Rect client;
        ClientRect(window, &client);
        FrameRect(dc, &client, SystemColourBrush(SysColour::WindowText));
    }
    FinishPainting(window, &paint);
    return 0;
}

// Invalidates when the rows in view (or the marks of rows beyond them) can have changed.
void RowsChanged(WindowHandle window, const ListViewState& state, int32_t from) {
    // A change below the view can still alter the mark for hidden rows. With first row 10 and a
    // page of 5, a change at row 15 repaints and one at row 16 does not.
    const RowRange range = state.model.VisibleRange();
    if (from <= range.first + state.model.PageRows())
        InvalidateArea(window, nullptr, true);
}

LResult ListDeleteRow(WindowHandle window, WParam rowParam) {
    ListViewState* state = State(window);
    if (!state)
        return 0;
    const int32_t row = static_cast<int32_t>(static_cast<LParam>(rowParam));
    // An edit on the row being deleted is cancelled first, while the row that the notification
    // names still exists.
    if (state->editor && state->model.EditingRow() == row)
        EndEdit(window, true);
    // The cancelled edit was reported to the parent, which may have destroyed the list.
    state = State(window);
    if (!state || !state->model.DeleteRow(row))
        return 0;
    RowsChanged(window, *state, row);
    return 1;
}

LResult ListDeleteAll(WindowHandle window) {
    ListViewState* state = State(window);
    if (!state)
        return 0;
    // No row will be left to take the text, so a running edit is cancelled whichever row it is on.
    if (state->editor)
        EndEdit(window, true);
    state = State(window);
    if (!state)
        return 0;
    state->model.DeleteAllRows();
    InvalidateArea(window, nullptr, true);
    return 1;
}

LResult ListFindNext(WindowHandle window, WParam start, LParam flags) {
    ListViewState* state = State(window);
    // The answer without a list is -1, because 0 would name the first row.
    return state ? state->model.FindNextRow(static_cast<int32_t>(static_cast<LParam>(start)),
                                            static_cast<uint32_t>(flags))
                 : -1;
}

LResult ListGetEditor(WindowHandle window) {
    ListViewState* state = State(window);
    // The stored handle is checked, so that a caller never receives one whose window is already
    // gone.
    return reinterpret_cast<LResult>(state && IsWindow(state->editor) ? state->editor : nullptr);
}

LResult ListSetRowState(WindowHandle window, WParam rowParam, LParam recordParam) {
    ListViewState* state = State(window);
    const auto* record = reinterpret_cast<const RowRecord*>(recordParam);
    if (!state || !record)
        return 0;
    const int32_t row = static_cast<int32_t>(static_cast<LParam>(rowParam));
    // This can notify the parent, hence the new lookup below. Scrolling needs the focus bit in
    // both state and mask: in the mask alone it does not give the focus.
    if (!state->model.SetRowState(row, record->state, record->stateMask))
        return 0;
    // A row given the focus comes into view.
    if ((state = State(window)) && row >= 0 &&
        (record->state & record->stateMask & RowState::Focused))
        state->model.EnsureVisible(row);
    InvalidateArea(window, nullptr, true);
    return 1;
}

LResult ListSetExtendedStyle(WindowHandle window, WParam mask, LParam value) {
    ListViewState* state = State(window);
    if (!state)
        return 0;
    // This only marks the area; the drawing comes later with the paint message and so sees the new
    // style.
    InvalidateArea(window, nullptr, true);
    return state->model.SetExtendedStyle(static_cast<uint32_t>(mask), static_cast<uint32_t>(value));
}

LResult ListSetSelectionMark(WindowHandle window, LParam row) {
    ListViewState* state = State(window);
    return state ? state->model.SetSelectionMark(static_cast<int32_t>(row)) : -1;
}

LResult ListInsertRow(WindowHandle window, LParam recordParam) {
    ListViewState* state = State(window);
    const auto* record = reinterpret_cast<const RowRecord*>(recordParam);
    if (!state || !record)
        return -1;
    // The text counts only if the mask names it and the pointer is set; otherwise the row starts
    // with an empty label.
    const char16_t* text = (record->mask & RowField::Text) && record->text ? record->text : u"";
    const int32_t row = state->model.InsertRow(record->row, text);
    if (row < 0)
        return -1;
    // Only a state change reaches a listener that could destroy the list meanwhile.
    if (record->mask & RowField::State) {
        // Applied after the insertion, since the row must exist, and to the number the model
        // returned, which need not be the one requested.
        state->model.SetRowState(row, record->state, record->stateMask);
        state = State(window);
    }
    if (state)
        RowsChanged(window, *state, row);
    return row;
}

LResult ListInsertColumn(WindowHandle window, WParam index, LParam recordParam) {
    ListViewState* state = State(window);
    const auto* record = reinterpret_cast<const ColumnRecord*>(recordParam);
    if (!state || !record)
        return -1;
    // Fields that the mask does not name keep the defaults of a new column.
    ListColumn column;
    if ((record->mask & ColumnField::Text) && record->text)
        column.text = record->text;
    if (record->mask & ColumnField::Width)
        column.width = record->width;
    if (record->mask & ColumnField::Format)
        column.align = AlignOf(record->format);
    InvalidateArea(window, nullptr, true);
    return state->model.InsertColumn(static_cast<int32_t>(static_cast<LParam>(index)),
                                     std::move(column));
}

LResult ListSetRowText(WindowHandle window, WParam rowParam, LParam recordParam) {
    ListViewState* state = State(window);
    const auto* record = reinterpret_cast<const RowRecord*>(recordParam);
    if (!state || !record)
        return 0;
    const int32_t row = static_cast<int32_t>(static_cast<LParam>(rowParam));
    // A null text empties the cell.
    if (!state->model.SetRowText(row, record->column, record->text ? record->text : u""))
        return 0;
    // New text moves no other row, so a repaint is needed only if this row is in view. The range
    // excludes its last value.
    const RowRange range = state->model.VisibleRange();
    if (row >= range.first && row < range.last)
        InvalidateArea(window, nullptr, true);
    return 1;
}

LResult ListKeyDown(WindowHandle window, WParam key) {
    ListViewState* state = State(window);
    if (!state)
        return 0;
    ListKey move;
    // Keys that move within the list go to the model, and the rest are reported to the parent.
    // After the move only the window handle is used, as the model may have notified the parent.
    if (ListKeyOf(key, &move)) {
        state->model.Key(move);
        InvalidateArea(window, nullptr, true);
        return 0;
    }
    ListKeyRecord record;
    record.header.source = window;
    record.header.sourceId = static_cast<uintptr_t>(ControlId(window));
    record.header.code = ListViewNotify::KeyDown;
    record.virtualKey = static_cast<uint16_t>(key);
    SendMessage(GetParent(window), Msg::Notify, record.header.sourceId,
                reinterpret_cast<LParam>(&record));
    return 0;
}

LResult ListMouseDown(WindowHandle window, LParam where) {
    SetFocus(window); // ends a running label edit
    ListViewState* state = State(window);
    // Ending an edit or moving the focus runs the parent's code. If the list is then gone or does
    // not hold the focus, the tap is dropped.
    if (!state || GetFocus() != window)
        return 0;
    const Point cell = ClientPixelToCell(window, Point{LParamX(where), LParamY(where)});
    if (state->model.Options().header && cell.y == 0)
        return 0; // the header row selects nothing
    // Only x is corrected for the border; y is passed as measured from the top of the window,
    // header line included.
    const int32_t row = state->model.HitTest(cell.x - Inset(*state), cell.y, PixelsPerCell());
    state->model.Click(row);
    // The click can change the selection and so notify the parent, which is why the state is
    // looked up again before scrolling.
    if ((state = State(window))) {
        state->model.EnsureVisible(row);
        InvalidateArea(window, nullptr, true);
    }
    return 0;
}

LResult ListDestroy(WindowHandle window) {
    // The editor goes with its parent; the edit ends without a word to anyone.
    if (ListViewState* state = State(window)) {
        state->model.CancelLabelEdit();
        // With no editor recorded, a late KillFocus from the edit box finds nothing to end in
        // EndEdit.
        state->editor = nullptr;
    }
    return 0;
}

LResult ListSetTopRow(WindowHandle window, WParam row) {
    ListViewState* state = State(window);
    if (!state)
        return 0;
    state->model.ScrollTo(static_cast<int32_t>(row));
    InvalidateArea(window, nullptr, true);
    return 1;
}

// The wheel scrolls the rows; the selection stays where it is.
LResult ListWheel(WindowHandle window, WParam wParam) {
    ListViewState* state = State(window);
    if (!state)
        return 0;
    // Only the sign of the turn counts: 120 and 240 both go back 3 rows, while 65416, read as
    // -120, goes 3 rows forward.
    constexpr int32_t RowsPerNotch = 3;
    // Remembered so that a turn which leaves the top row in place causes no repaint.
    const int32_t before = state->model.TopRow();
    state->model.ScrollBy(static_cast<int16_t>(HighWord(wParam)) > 0 ? -RowsPerNotch
                                                                     : RowsPerNotch);
    if (state->model.TopRow() != before)
        InvalidateArea(window, nullptr, true);
    return 1;
}

} // namespace

LResult ListViewProc(WindowHandle window, uint32_t message, WParam wParam, LParam lParam) {
    switch (message) {
    case Msg::Create:
        return ListCreate(window, reinterpret_cast<const CreateRecord*>(lParam));
    case Msg::Size:
        return ListSize(window);
    case Msg::Paint:
        return ListPaint(window);
    case Msg::Destroy:
        return ListDestroy(window);
    case ListViewMsg::DeleteRow:
        return ListDeleteRow(window, wParam);
    case ListViewMsg::DeleteAllRows:
        return ListDeleteAll(window);
    case ListViewMsg::FindNextRow:
        return ListFindNext(window, wParam, lParam);
    case ListViewMsg::GetLabelEditor:
        return ListGetEditor(window);
    case ListViewMsg::SetRowState:
        return ListSetRowState(window, wParam, lParam);
    case ListViewMsg::SetExtendedStyle:
        return ListSetExtendedStyle(window, wParam, lParam);
    case ListViewMsg::SetSelectionMark:
        return ListSetSelectionMark(window, lParam);
    case ListViewMsg::InsertRow:
        return ListInsertRow(window, lParam);
    case ListViewMsg::InsertColumn:
        return ListInsertColumn(window, wParam, lParam);
    case ListViewMsg::SetRowText:
        return ListSetRowText(window, wParam, lParam);
    case ListViewMsg::EditLabel:
        return BeginEdit(window, wParam);
    case ListViewMsg::GetTopRow:
        return State(window) ? State(window)->model.TopRow() : 0;
    case ListViewMsg::SetTopRow:
        return ListSetTopRow(window, wParam);
    case Msg::MouseWheel:
        return ListWheel(window, wParam);
    case Msg::KeyDown:
        return ListKeyDown(window, wParam);
    case Msg::LButtonDown:
        return ListMouseDown(window, lParam);
    case Msg::GetDialogCode:
        // Keeps the arrow keys for moving between rows; Tab, Enter and Esc are not claimed and
        // stay with the dialog.
        return DialogCode::WantArrows;
    // The look of the selection depends on the focus and the text colour on being enabled, so
    // these changes need a repaint.
    case Msg::SetFocus:
    case Msg::KillFocus:
    case Msg::Enable:
        return RepaintThenDefault(window, message, wParam, lParam);
    case Msg::EraseBackground:
        return 1; // the paint fills the background with the parent's brush
    default:
        return DefaultWindowProcedure(window, message, wParam, lParam);
    }
}

// Has to run before the first list is created, since windows are made by class name.
void RegisterListViewClass(WindowSystem& system) {
    WindowClass info;
    info.procedure = ListViewProc;
    info.className = ControlClass::ListView;
    info.growsWithScreen = [](uint32_t) { return true; };
    system.AddClass(info);
}

} // namespace platform
