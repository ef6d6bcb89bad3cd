/*
 * Holds a list view's rows, columns and interaction state, and keeps the indices it remembers in
 * step with the rows. Keys and clicks on a row go through SelectOnly to SetRowState, which takes a
 * state from its old holder before giving it to the new one. Each state change ends in Change,
 * which updates the row, the selected count, the hint and the focus before it calls the listener.
 * Inserting and deleting bypass Change: they shift or clear the remembered indices themselves and
 * send nothing. Scrolling keeps top_ between 0 and MaxTop, which depends on both the row count and
 * the page height.
 */
#include "platform/controls/list_view_model.h"

#include <algorithm>

namespace platform {

ListViewModel::ListViewModel(ListViewOptions options) : options_(options) {}

// --- Columns

int32_t ListViewModel::InsertColumn(int32_t index, ListColumn column) {
    if (index < 0)
        return -1;
    index = std::min(index, ColumnCount());
    columns_.insert(columns_.begin() + index, std::move(column));
    return index;
}

const ListColumn* ListViewModel::Column(int32_t index) const {
    if (index < 0 || index >= ColumnCount())
        return nullptr;
    return &columns_[index];
}

std::vector<ColumnSpan> ListViewModel::ColumnSpans(int32_t unitsPerCell) const {
    // A unit below 1 counts as 1, which also rules out dividing by zero.
    unitsPerCell = std::max(1, unitsPerCell);
    std::vector<ColumnSpan> spans;
    spans.reserve(columns_.size());
    int64_t sum = 0;
    for (const ListColumn& column : columns_) {
        // Both edges come from the running sum, so rounding never adds up across columns. Widths
        // 15 and 15 at 10 units per cell give spans (0, 1) and (1, 2), together the full 3 cells;
        // rounding each width alone would give only 2.
        int32_t x = static_cast<int32_t>(sum / unitsPerCell);
        sum += std::max(0, column.width);
        spans.push_back({x, static_cast<int32_t>(sum / unitsPerCell) - x, column.align});
    }
    return spans;
}

// --- Rows

int32_t ListViewModel::InsertRow(int32_t index, std::u16string_view text) {
    return InsertRowWith(index, text);
}

int32_t ListViewModel::InsertRow(int32_t index, const char16_t* text) {
    return InsertRowWith(index, text);
}

// Text stays a view or a pointer down to rows_.Insert, so the store's own overload is chosen and a
// zero-terminated text need not be measured here first.
template <class Text>
int32_t ListViewModel::InsertRowWith(int32_t index, Text text) {
    if (index < 0)
        return -1;
    index = std::min(index, RowCount());
    rows_.Insert(index, text);
    // Indices at or after the new row move down with their rows.
    for (int32_t* at : {&focusRow_, &mark_, &selectedHint_, &editRow_})
        if (*at >= index)
            ++*at;
    return index;
}

bool ListViewModel::DeleteRow(int32_t row) {
    if (!Valid(row))
        return false;
    // Read before the erase, while the row still has its state; Change is not involved, so the
    // count must be lowered here.
    if (rows_.State(row) & RowState::Selected)
        --selectedCount_;
    // Deleting row 2 turns a focus on 2 into -1 and a mark on 5 into 4. A label edit on the
    // deleted row keeps running with editRow_ at -1, and its end then reports row -1.
    for (int32_t* at : {&focusRow_, &mark_, &selectedHint_, &editRow_})
        if (*at == row)
            *at = -1;
        else if (*at > row)
            --*at;
    rows_.Erase(row);
    // Fewer rows can lower the last valid top: with 10 rows, a page of 4 and top 6, one deletion
    // brings top to 5.
    top_ = std::min(top_, MaxTop());
    return true;
}

bool ListViewModel::DeleteAllRows() {
    rows_.Clear();
    selectedCount_ = 0;
    selectedHint_ = focusRow_ = mark_ = editRow_ = -1;
    top_ = 0;
    return true;
}

bool ListViewModel::SetRowText(int32_t row, int32_t column, std::u16string_view text) {
    return SetRowTextWith(row, column, text);
}

bool ListViewModel::SetRowText(int32_t row, int32_t column, const char16_t* text) {
    return SetRowTextWith(row, column, text);
}

template <class Text>
bool ListViewModel::SetRowTextWith(int32_t row, int32_t column, Text text) {
    if (!Valid(row) || column < 0)
        return false;
    // Column 0 is accepted even when no column has been inserted.
    if (column != 0 && column >= ColumnCount())
        return false;
    rows_.SetText(row, column, text);
    return true;
}

std::u16string_view ListViewModel::RowText(int32_t row, int32_t column) const {
    if (!Valid(row) || column < 0)
        return {};
    return rows_.Text(row, column);
}

// --- States

uint32_t ListViewModel::GetRowState(int32_t row, uint32_t mask) const {
    return Valid(row) ? rows_.State(row) & mask : 0;
}

void ListViewModel::Change(int32_t row, uint32_t newState) {
    uint32_t oldState = rows_.State(row);
    if (oldState == newState)
        return;
    rows_.SetState(row, newState);
    uint32_t changed = oldState ^ newState;
    if (changed & RowState::Selected) {
        if (newState & RowState::Selected) {
            ++selectedCount_;
            selectedHint_ = row;
        } else {
            --selectedCount_;
            if (selectedHint_ == row)
                selectedHint_ = -1;
        }
    }
    if (changed & RowState::Focused) {
        if (newState & RowState::Focused)
            focusRow_ = row;
        else if (focusRow_ == row)
            focusRow_ = -1;
    }
    // Comes last because the listener may change the model: by now the count, hint and focus agree
    // with the row, and nothing is read afterwards.
    if (listener_ != nullptr)
        listener_->OnRowChanged({row, oldState, newState, changed});
}

bool ListViewModel::SetRowState(int32_t row, uint32_t state, uint32_t mask) {
    const uint32_t setting = state & mask;
    const uint32_t unique =
        RowState::Focused | (options_.singleSelection ? RowState::Selected : 0u);
    if (row == -1) {
        // No one row is named, so the bits that only one row may hold are cleared, never set.
        // The count is read again each time: a listener may change the rows.
        for (int32_t i = 0; i < RowCount(); ++i) {
            uint32_t current = rows_.State(i);
            uint32_t next = (current & ~mask) | setting;
            // Bits in both setting and unique are put back to the row's current value. With single
            // selection, setting Selected under the mask Selected | Focused leaves each row's
            // selection alone and still clears its focus.
            next = (next & ~(setting & unique)) | (current & setting & unique);
            Change(i, next);
        }
        return true;
    }
    if (!Valid(row))
        return false;
    // When the old selected row also has the focus and both are moving, both bits drop in one
    // Change, so the listener hears of that row once. focusRow_ is then -1 and the focus step
    // below has nothing to do.
    if ((setting & RowState::Selected) && options_.singleSelection && selectedCount_ > 0) {
        int32_t other = FindNextRow(-1, RowState::Selected);
        if (other != -1 && other != row) {
            uint32_t drop = RowState::Selected;
            if ((setting & RowState::Focused) && focusRow_ == other)
                drop |= RowState::Focused;
            Change(other, rows_.State(other) & ~drop);
        }
    }
    if ((setting & RowState::Focused) && Valid(focusRow_) && focusRow_ != row)
        Change(focusRow_, rows_.State(focusRow_) & ~RowState::Focused);
    // The listener calls above may have deleted rows, so the row is checked again before its state
    // is read.
    if (!Valid(row))
        return false;
    Change(row, (rows_.State(row) & ~mask) | setting);
    return true;
}

int32_t ListViewModel::FindNextRow(int32_t start, uint32_t flags) const {
    start = std::max(start, -1);
    const int32_t count = RowCount();
    auto matches = [&](int32_t row) {
        return row > start && row < count && (rows_.State(row) & flags) == flags;
    };
    // At most one row has the focus, so focusRow_ answers without a scan; matches still tests
    // start and the other flags.
    if (flags & RowState::Focused)
        return matches(focusRow_) ? focusRow_ : -1;
    if (flags & RowState::Selected) {
        if (selectedCount_ == 0)
            return -1;
        // With one selected row the hint names it, which keeps the usual query O(1).
        if (selectedCount_ == 1 && selectedHint_ != -1)
            return matches(selectedHint_) ? selectedHint_ : -1;
    }
    for (int32_t row = start + 1; row < count; ++row)
        if ((rows_.State(row) & flags) == flags)
            return row;
    return -1;
}

int32_t ListViewModel::SetSelectionMark(int32_t row) {
    int32_t previous = mark_;
    mark_ = std::max(row, -1);
    return previous;
}

uint32_t ListViewModel::SetExtendedStyle(uint32_t mask, uint32_t value) {
    uint32_t previous = extendedStyle_;
    if (mask == 0)
        mask = ~0u;
    extendedStyle_ = (extendedStyle_ & ~mask) | (value & mask);
    return previous;
}

// --- Keyboard and mouse

void ListViewModel::SelectOnly(int32_t row) {
    // With single selection SetRowState clears the old row itself. Otherwise the others are
    // cleared here, skipping row, so a row that is already selected is not deselected and selected
    // again.
    if (!options_.singleSelection) {
        for (int32_t other = FindNextRow(-1, RowState::Selected); other != -1;
             other = FindNextRow(other, RowState::Selected))
            if (other != row)
                Change(other, rows_.State(other) & ~RowState::Selected);
    }
    SetRowState(row, RowState::Selected | RowState::Focused,
                RowState::Selected | RowState::Focused);
    mark_ = row;
}

bool ListViewModel::Key(ListKey key) {
    const int32_t count = RowCount();
    if (count == 0)
        return true;
    const int32_t current = focusRow_;
    // One row less than a page, so a row of the old page stays in view. With top 10, a page of 5
    // and the focus on 12, PageUp goes to 10 and then to 6, where rows 6 to 10 show.
    const int32_t step = std::max(1, pageRows_ - 1);
    int32_t target = 0;
    switch (key) {
    case ListKey::Up:
        target = current < 0 ? 0 : current - 1;
        break;
    case ListKey::Down:
        target = current < 0 ? 0 : current + 1;
        break;
    case ListKey::Home:
        target = 0;
        break;
    case ListKey::End:
        target = count - 1;
        break;
    case ListKey::PageUp:
        // First to the top of the page, then a page further.
        target = current > top_ ? top_ : current - step;
        break;
    case ListKey::PageDown: {
        int32_t bottom = top_ + pageRows_ - 1;
        target = current < 0 ? bottom : (current < bottom ? bottom : current + step);
        break;
    }
    }
    // Brings Up on the first row, Down on the last and a page bottom past the end back into the
    // list.
    target = std::clamp(target, 0, count - 1);
    SelectOnly(target);
    EnsureVisible(target);
    return true;
}

int32_t ListViewModel::HitTest(int32_t x, int32_t y, int32_t unitsPerCell) const {
    // With a header, y 0 becomes -1 and is rejected below.
    if (options_.header)
        --y;
    if (x < 0 || y < 0 || y >= pageRows_)
        return -1;
    int32_t row = top_ + y;
    if (row >= RowCount())
        return -1;
    if (!FullRowSelect() && !columns_.empty()) {
        ColumnSpan first = ColumnSpans(unitsPerCell).front();
        if (x < first.x || x >= first.x + first.width)
            return -1;
    }
    return row;
}

void ListViewModel::Click(int32_t row) {
    if (row == -1) {
        // Clears the selection only; the focus and the mark stay.
        SetRowState(-1, 0, RowState::Selected);
        return;
    }
    if (!Valid(row))
        return;
    SelectOnly(row);
    EnsureVisible(row);
}

// --- Scrolling

int32_t ListViewModel::MaxTop() const {
    return std::max(0, RowCount() - pageRows_);
}

void ListViewModel::SetViewRows(int32_t rows) {
    // The page height must be set before MaxTop is used. It never falls below 1, even if the
    // header takes the whole view.
    pageRows_ = std::max(1, rows - (options_.header ? 1 : 0));
    top_ = std::min(top_, MaxTop());
    EnsureVisible(focusRow_);
}

void ListViewModel::ScrollTo(int32_t top) {
    top_ = std::clamp(top, 0, MaxTop());
}

void ListViewModel::EnsureVisible(int32_t row) {
    if (!Valid(row))
        return;
    // Scrolls as little as possible: with top 3 and a page of 5, row 12 moves top to 8 and becomes
    // the last row shown.
    if (row < top_)
        top_ = row;
    else if (row >= top_ + pageRows_)
        top_ = row - pageRows_ + 1;
}

// --- Label editing

bool ListViewModel::BeginLabelEdit(int32_t row) {
    if (!Valid(row))
        return false;
    editing_ = true;
    editRow_ = row;
    // Copied, because the view from the rows is valid only until they change.
    editInitial_ = rows_.Text(row, 0);
    return true;
}

LabelEditEnd ListViewModel::EndLabelEdit(std::u16string_view finalText) {
    LabelEditEnd end;
    if (!editing_)
        return end;
    end.row = editRow_;
    // The text is only handed back; the row's label stays as it was until the caller sets it.
    end.text.assign(finalText);
    editing_ = false;
    editRow_ = -1;
    return end;
}

LabelEditEnd ListViewModel::CancelLabelEdit() {
    LabelEditEnd end;
    end.cancelled = true;
    if (!editing_)
        return end;
    end.row = editRow_;
    editing_ = false;
    editRow_ = -1;
    return end;
}

} // namespace platform
