/*
 * Keeps the text, caret and selection of an edit box and turns keys, typed characters, pastes and
 * taps into changes of them. Edits by the user go through Replace, which records or extends an
 * undo step; UndoStep replays those records, and SetText throws them away. The rows are worked out
 * on demand from the text, the view width and the width function, so a change to one of these must
 * call Invalidate before the layout is asked for again. Moves and edits end in EnsureCaretVisible,
 * which settles the scroll position that VisibleRows, CaretCell and HitTest share.
 */
#include "platform/controls/edit_model.h"

#include "platform/render/char_width.h"
#include "platform/render/grapheme.h"

#include <algorithm>

namespace platform {

EditModel::EditModel(EditStyle style) : style_(style) {}

// --- Characters

bool EditModel::IsBreakAt(size_t index) const {
    return style_.multiLine && index + 1 < text_.size() && text_[index] == u'\r' &&
           text_[index + 1] == u'\n';
}

size_t EditModel::Next(size_t index) const {
    return NextGraphemeBoundary(text_, index);
}

size_t EditModel::Prev(size_t index) const {
    return PreviousGraphemeBoundary(text_, index);
}

size_t EditModel::Snap(size_t index) const {
    if (index >= text_.size())
        return text_.size();
    return IsGraphemeBoundary(text_, index) ? index : Prev(index);
}

// For an index inside a character, Prev gives that character's start and Next from there its end;
// Snap stops at the start instead.
size_t EditModel::SnapForward(size_t index) const {
    if (index >= text_.size())
        return text_.size();
    return IsGraphemeBoundary(text_, index) ? index : Next(Prev(index));
}

size_t EditModel::Step(size_t index, int* width) const {
    const size_t end = Next(index);
    // The cells the renderer gives it: the first code point, then each one after it that is
    // no zero-width mark (a joined emoji shows each of its pictures).
    size_t next = index + 1;
    *width = width_(DecodeAt(text_, index, &next));
    for (size_t i = next; i < end; i = next) {
        const char32_t ch = DecodeAt(text_, i, &next);
        if (CharWidth(ch) != 0)
            *width += width_(ch);
    }
    return end;
}

namespace {

// Words are runs of letters, digits, marks and everything else that is not a blank, a
// control or punctuation.
bool IsWordCharacter(char32_t ch) {
    if (ch < 0x80)
        return (ch >= u'0' && ch <= u'9') || (ch >= u'a' && ch <= u'z') ||
               (ch >= u'A' && ch <= u'Z') || ch == u'_';
    if (ch < 0xC0)
        return ch == 0xAA || ch == 0xB5 || ch == 0xBA;
    if (ch == 0xD7 || ch == 0xF7)
        return false;
    return !((ch >= 0x2000 && ch <= 0x206F) || (ch >= 0x2E00 && ch <= 0x2E7F) ||
             (ch >= 0x3000 && ch <= 0x3003) || (ch >= 0x3008 && ch <= 0x3011) ||
             (ch >= 0xFF01 && ch <= 0xFF0F) || ch == 0xFEFF);
}

} // namespace

// Skips blanks and punctuation leftwards, then the word before them: in "foo bar  " index 9 goes
// to 7 and then to 4. Only the first code point of each character is looked at, so a combining
// accent does not split a word.
size_t EditModel::WordStart(size_t index) const {
    size_t next = 0;
    while (index > 0 && !IsWordCharacter(DecodeAt(text_, Prev(index), &next)))
        index = Prev(index);
    while (index > 0 && IsWordCharacter(DecodeAt(text_, Prev(index), &next)))
        index = Prev(index);
    return index;
}

size_t EditModel::WordEnd(size_t index) const {
    size_t next = 0;
    while (index < text_.size() && !IsWordCharacter(DecodeAt(text_, index, &next)))
        index = Next(index);
    while (index < text_.size() && IsWordCharacter(DecodeAt(text_, index, &next)))
        index = Next(index);
    return index;
}

// In a multi-line box a line here is a row of the layout, so Home and DeleteToLineStart stop at a
// wrap as well as at a line break.
size_t EditModel::LineStart() const {
    return style_.multiLine ? Rows()[RowOf(caret_)].begin : 0;
}

size_t EditModel::LineEnd() const {
    return style_.multiLine ? RowLimit(Rows()[RowOf(caret_)]) : text_.size();
}

// --- Text

void EditModel::SetText(std::u16string_view text) {
    text_.assign(text);
    caret_ = anchor_ = 0;
    goalColumn_ = -1;
    firstRow_ = firstColumn_ = 0;
    // The recorded changes hold positions in the old text and would garble the new one if
    // replayed.
    undo_.clear();
    redo_.clear();
    mayMerge_ = false;
    Invalidate();
}

// The closing NUL takes one of the maxCount units. With maxCount 3 and "a" followed by a surrogate
// pair, count starts at 2, the cut falls inside the pair, and 1 unit is copied.
int32_t EditModel::GetText(char16_t* buffer, int32_t maxCount) const {
    if (buffer == nullptr || maxCount < 1)
        return 0;
    size_t count = std::min(text_.size(), static_cast<size_t>(maxCount) - 1);
    if (count > 0 && count < text_.size() && IsHighSurrogate(text_[count - 1]) &&
        IsLowSurrogate(text_[count]))
        --count;
    std::copy_n(text_.data(), count, buffer);
    buffer[count] = u'\0';
    return static_cast<int32_t>(count);
}

std::u16string_view EditModel::SelectedText() const {
    return std::u16string_view(text_).substr(SelectionStart(), SelectionEnd() - SelectionStart());
}

void EditModel::SetSelection(int32_t start, int32_t end) {
    goalColumn_ = -1;
    mayMerge_ = false;
    if (start < 0) {
        anchor_ = caret_;
    } else {
        size_t size = text_.size();
        anchor_ = Snap(std::min(static_cast<size_t>(start), size));
        caret_ =
            (end < 0 || static_cast<size_t>(end) > size) ? size : Snap(static_cast<size_t>(end));
    }
    EnsureCaretVisible();
}

// --- Editing

EditResult EditModel::Replace(size_t from, size_t to, std::u16string_view with, ChangeKind kind) {
    if (from == to && with.empty()) {
        MoveTo(from, false);
        return EditResult::Handled;
    }
    // last stays set only when this change is folded into the newest undo step; null makes a new
    // step below. Typing "ab cd" gives two steps, "ab " and "cd", because the c follows a blank.
    Change* last = undo_.empty() ? nullptr : &undo_.back();
    if (mayMerge_ && last && kind != ChangeKind::Other && kind == lastKind_) {
        // Typing goes on where the last typing ended; Backspace and Delete go on where they
        // stopped.
        // A word with the blanks after it is one step of typing.
        const bool newWord = !last->inserted.empty() && last->inserted.back() == u' ' &&
                             !with.empty() && with.front() != u' ';
        if (kind == ChangeKind::Typing && from == to && !newWord &&
            from == last->at + last->inserted.size()) {
            last->inserted.append(with);
        } else if (kind == ChangeKind::Backspace && with.empty() && to == last->at &&
                   last->inserted.empty()) {
            // Backspace eats leftwards, so the removed text grows at its front and the position
            // moves along: in "abc" the step goes from "c" at 2 to "bc" at 1. This has to read
            // text_ before it is changed below.
            last->removed.insert(0, text_, from, to - from);
            last->at = from;
        } else if (kind == ChangeKind::Delete && with.empty() && from == last->at &&
                   last->inserted.empty()) {
            last->removed.append(text_, from, to - from);
        } else {
            last = nullptr;
        }
    } else {
        last = nullptr;
    }
    if (!last) {
        if (undo_.size() >= MaxUndo)
            undo_.erase(undo_.begin());
        undo_.push_back(
            Change{from, text_.substr(from, to - from), std::u16string(with), caret_, anchor_});
    }
    redo_.clear();
    text_.replace(from, to - from, with);
    Invalidate();
    // Inserted text can join what follows it, such as a letter put before a combining accent; the
    // caret then goes past the joined character.
    caret_ = anchor_ = SnapForward(from + with.size());
    goalColumn_ = -1;
    lastKind_ = kind;
    mayMerge_ = true;
    EnsureCaretVisible();
    return EditResult::Changed;
}

EditResult EditModel::UndoStep(bool redo) {
    std::vector<Change>& from = redo ? redo_ : undo_;
    std::vector<Change>& to = redo ? undo_ : redo_;
    if (style_.readOnly || from.empty())
        return EditResult::Handled;
    Change change = std::move(from.back());
    from.pop_back();
    const std::u16string& now = redo ? change.removed : change.inserted;
    const std::u16string& then = redo ? change.inserted : change.removed;
    text_.replace(change.at, now.size(), then);
    Invalidate();
    if (redo) {
        caret_ = anchor_ = SnapForward(change.at + then.size());
    } else {
        caret_ = std::min(change.caretBefore, text_.size());
        anchor_ = std::min(change.anchorBefore, text_.size());
    }
    goalColumn_ = -1;
    // Without this, typing right after an undo could be folded into an older step.
    mayMerge_ = false;
    // A step only changes stacks here and Replace clears redo_, so both together stay within
    // MaxUndo without a check.
    to.push_back(std::move(change));
    EnsureCaretVisible();
    return EditResult::Changed;
}

// from and to matter only without a selection. Removing a selection is recorded as Other, so it
// does not join a run of Backspace or Delete. Backspace at the start or Delete at the end of the
// text has from equal to to, and leaves the run open.
EditResult EditModel::DeleteSelectionOr(size_t from, size_t to, ChangeKind kind) {
    if (style_.readOnly)
        return EditResult::Handled;
    if (HasSelection())
        return Replace(SelectionStart(), SelectionEnd(), {});
    if (from == to)
        return EditResult::Handled;
    return Replace(from, to, {}, kind);
}

EditResult EditModel::ReplaceSelection(std::u16string_view text) {
    if (style_.readOnly)
        return EditResult::Handled;
    return Replace(SelectionStart(), SelectionEnd(), text);
}

EditResult EditModel::Type(char32_t ch) {
    if (style_.readOnly)
        return EditResult::Handled;
    std::u16string units;
    AppendUtf16(units, ch);
    return Replace(SelectionStart(), SelectionEnd(), units,
                   HasSelection() ? ChangeKind::Other : ChangeKind::Typing);
}

EditResult EditModel::Paste(std::u16string_view text) {
    if (style_.readOnly)
        return EditResult::Handled;
    std::u16string clean;
    clean.reserve(text.size());
    for (size_t i = 0; i < text.size(); ++i) {
        char16_t unit = text[i];
        if (unit != u'\r' && unit != u'\n') {
            clean.push_back(unit);
            continue;
        }
        // A single-line box has room for the first line only.
        if (!style_.multiLine)
            break;
        // Takes the pair as one break: "a\nb\r\nc" becomes "a\r\nb\r\nc".
        if (unit == u'\r' && i + 1 < text.size() && text[i + 1] == u'\n')
            ++i;
        clean.append(u"\r\n");
    }
    return ReplaceSelection(clean);
}

// position is not snapped, so callers must pass a character boundary. Clearing mayMerge_ makes the
// next edit a new undo step.
void EditModel::MoveTo(size_t position, bool extend) {
    mayMerge_ = false;
    caret_ = position;
    if (!extend)
        anchor_ = position;
    goalColumn_ = -1;
    EnsureCaretVisible();
}

void EditModel::MoveVertical(int delta, bool extend) {
    const std::vector<Row>& rows = Rows();
    int row = RowOf(caret_);
    int goal = goalColumn_ >= 0 ? goalColumn_ : ColumnIn(rows[row], caret_);
    int target = std::clamp(row + delta, 0, static_cast<int>(rows.size()) - 1);
    MoveTo(PositionAt(rows[target], goal), extend);
    // MoveTo has just reset the goal, so it is put back last. From column 8 through a row of 3
    // cells to one of 10, the caret lands on column 8 again.
    goalColumn_ = goal;
}

EditResult EditModel::Key(EditKey key, bool shift, bool ctrl) {
    switch (key) {
    case EditKey::Left:
        MoveTo(HasSelection() && !shift ? SelectionStart() : Prev(caret_), shift);
        return EditResult::Handled;
    case EditKey::Right:
        MoveTo(HasSelection() && !shift ? SelectionEnd() : Next(caret_), shift);
        return EditResult::Handled;
    case EditKey::Up:
    case EditKey::Down:
        if (!style_.multiLine)
            return Key(key == EditKey::Up ? EditKey::Left : EditKey::Right, shift, ctrl);
        MoveVertical(key == EditKey::Up ? -1 : 1, shift);
        return EditResult::Handled;
    case EditKey::Home:
        MoveTo(ctrl ? 0 : LineStart(), shift);
        return EditResult::Handled;
    case EditKey::End:
        MoveTo(ctrl ? text_.size() : LineEnd(), shift);
        return EditResult::Handled;
    case EditKey::WordLeft:
        MoveTo(WordStart(caret_), shift);
        return EditResult::Handled;
    case EditKey::WordRight:
        MoveTo(WordEnd(caret_), shift);
        return EditResult::Handled;
    case EditKey::PageUp:
    case EditKey::PageDown:
        if (style_.multiLine) {
            // The view moves with the caret, so the caret keeps its place on the screen.
            int page = key == EditKey::PageUp ? -rows_ : rows_;
            // Has to come before the move, which by itself scrolls only as far as the caret needs.
            // With 10 rows shown from row 0 and the caret on row 4, PageDown in a long text gives
            // first row 10 and caret row 14; the move alone would stop at first row 5.
            ScrollRows(page);
            MoveVertical(page, shift);
        }
        return EditResult::Handled;
    case EditKey::Backspace:
        return DeleteSelectionOr(Prev(caret_), caret_, ChangeKind::Backspace);
    case EditKey::Delete:
        return DeleteSelectionOr(caret_, Next(caret_), ChangeKind::Delete);
    case EditKey::DeleteWordBack:
        return DeleteSelectionOr(WordStart(caret_), caret_);
    case EditKey::DeleteWordForward:
        return DeleteSelectionOr(caret_, WordEnd(caret_));
    case EditKey::DeleteToLineStart:
        return DeleteSelectionOr(LineStart(), caret_);
    case EditKey::DeleteToLineEnd:
        return DeleteSelectionOr(caret_, LineEnd());
    case EditKey::SelectAll:
        SelectAll();
        return EditResult::Handled;
    case EditKey::Undo:
        return UndoStep(false);
    case EditKey::Redo:
        return UndoStep(true);
    case EditKey::Enter:
        // Checked before read-only, so Enter in a read-only single-line box still comes back as
        // Ignored and can reach the dialog.
        if (!style_.multiLine || !(style_.wantReturn || ctrl))
            return EditResult::Ignored;
        if (style_.readOnly)
            return EditResult::Handled;
        return ReplaceSelection(u"\r\n");
    }
    return EditResult::Ignored;
}

// --- Layout

void EditModel::SetViewSize(int columns, int rows) {
    columns = std::max(1, columns);
    rows = std::max(1, rows);
    if (columns != columns_)
        Invalidate();
    columns_ = columns;
    rows_ = rows;
    EnsureCaretVisible();
}

void EditModel::SetWidthFunction(WidthFunction width) {
    width_ = width != nullptr ? width : &CellWidth;
    Invalidate();
    EnsureCaretVisible();
}

// Builds the rows on first use after Invalidate. There is at least one row, the first begins at 0
// and they follow in text order, which RowOf relies on. The returned reference is the cache
// itself, so its contents change with the next rebuild.
const std::vector<EditModel::Row>& EditModel::Rows() const {
    if (rowsValid_)
        return rowCache_;
    rowCache_.clear();
    rowsValid_ = true;
    const size_t size = text_.size();
    if (!style_.multiLine) {
        rowCache_.push_back({0, size, false});
        return rowCache_;
    }
    const bool wrap = Wraps();
    size_t start = 0;
    for (;;) {
        size_t end = start;
        while (end < size && !IsBreakAt(end))
            ++end;
        size_t pos = start;
        while (wrap) {
            // Fill the row; break after the last blank that fits, else between characters.
            int column = 0;
            size_t i = pos;
            size_t afterBlank = 0;
            while (i < end) {
                int w = 0;
                const size_t next = Step(i, &w);
                // The i > pos test lets a row take one character wider than the view; without it
                // pos would not advance and the loop would not end.
                if (column + w > columns_ && i > pos)
                    break;
                column += w;
                const bool blank = text_[i] == u' ';
                i = next;
                if (blank)
                    afterBlank = i;
            }
            if (i >= end)
                break;
            // A blank that no longer fits hangs at the end of its row: "abcde fg" at 5 columns
            // gives [0, 6) and [6, 8). "ab cdef" stops at the e and falls back to the blank,
            // giving [0, 3) and [3, 7).
            size_t cut = text_[i] == u' ' ? i + 1 : (afterBlank > pos ? afterBlank : i);
            rowCache_.push_back({pos, cut, true});
            pos = cut;
        }
        rowCache_.push_back({pos, end, false});
        if (end >= size)
            break;
        // Steps over the two units of the break; a text that ends in a break thus gets an empty
        // last row for the caret.
        start = end + 2;
    }
    return rowCache_;
}

int EditModel::RowCount() const {
    return static_cast<int>(Rows().size());
}

// Finds the first row that begins after position and takes the one before it. A position where a
// row wraps belongs to the following row: with rows beginning at 0 and 3, position 3 is in row 1.
int EditModel::RowOf(size_t position) const {
    const std::vector<Row>& rows = Rows();
    auto it = std::upper_bound(rows.begin(), rows.end(), position,
                               [](size_t p, const Row& row) { return p < row.begin; });
    return static_cast<int>(it - rows.begin()) - 1;
}

size_t EditModel::RowLimit(const Row& row) const {
    // A wrapped row that ends in a blank keeps the caret before that blank; after it would be
    // the next row's start.
    if (row.wrapped && row.end > row.begin && text_[row.end - 1] == u' ')
        return row.end - 1;
    return row.end;
}

int EditModel::ColumnIn(const Row& row, size_t position) const {
    int column = 0;
    for (size_t i = row.begin; i < position;) {
        int w = 0;
        i = Step(i, &w);
        column += w;
    }
    return column;
}

// A column inside a wide character gives its start: with widths 1, 2, 1, column 2 stops after the
// first character and column 3 after the second. Columns past the row give its limit.
size_t EditModel::PositionAt(const Row& row, int column) const {
    size_t limit = RowLimit(row);
    int at = 0;
    size_t i = row.begin;
    while (i < limit) {
        int w = 0;
        const size_t next = Step(i, &w);
        if (at + w > column)
            break;
        at += w;
        i = next;
    }
    return i;
}

void EditModel::EnsureCaretVisible() {
    const std::vector<Row>& rows = Rows();
    int total = static_cast<int>(rows.size());
    int row = RowOf(caret_);
    if (row < firstRow_)
        firstRow_ = row;
    if (row >= firstRow_ + rows_)
        firstRow_ = row - rows_ + 1;
    // Also pulls the view back when the text has become shorter, so that no empty rows show below
    // text that could fill them.
    firstRow_ = std::clamp(firstRow_, 0, std::max(0, total - rows_));
    if (Wraps()) {
        firstColumn_ = 0;
        return;
    }
    int column = ColumnIn(rows[row], caret_);
    if (column < firstColumn_)
        firstColumn_ = column;
    if (column >= firstColumn_ + columns_)
        firstColumn_ = column - columns_ + 1;
}

void EditModel::ScrollRows(int delta) {
    firstRow_ = std::clamp(firstRow_ + delta, 0, std::max(0, RowCount() - rows_));
}

std::vector<EditRow> EditModel::VisibleRows() const {
    const std::vector<Row>& rows = Rows();
    std::vector<EditRow> out;
    int last = std::min(static_cast<int>(rows.size()), firstRow_ + rows_);
    for (int r = firstRow_; r < last; ++r) {
        const Row& row = rows[r];
        size_t i = row.begin;
        int column = 0;
        int w = 0;
        // Skip what is scrolled off to the left, including a wide character cut by the edge.
        while (i < row.end && column < firstColumn_) {
            i = Step(i, &w);
            column += w;
        }
        size_t begin = i;
        // When the left edge cuts a wide character, the cell of its other half stays empty: at
        // firstColumn_ 1 a leading 2-cell character ends at column 2, so the row starts at cell 1.
        int start = std::max(0, column - firstColumn_);
        column = start;
        while (i < row.end) {
            const size_t next = Step(i, &w);
            if (column + w > columns_)
                break;
            column += w;
            i = next;
        }
        out.push_back({begin, i, start});
    }
    return out;
}

EditCaretCell EditModel::CaretCell() const {
    int row = RowOf(caret_);
    int column = ColumnIn(Rows()[row], caret_);
    EditCaretCell cell;
    cell.y = row - firstRow_;
    // At the end of a full wrapped row the caret stays on the last cell.
    cell.x = Wraps() ? std::min(column, columns_ - 1) : column - firstColumn_;
    // ScrollRows leaves the caret where it is, so y can be negative or beyond the view.
    cell.visible = cell.y >= 0 && cell.y < rows_ && cell.x >= 0 && cell.x < columns_;
    return cell;
}

size_t EditModel::HitTest(int x, int y) const {
    const std::vector<Row>& rows = Rows();
    // A tap below the text counts for the last row.
    int row = std::clamp(firstRow_ + y, 0, static_cast<int>(rows.size()) - 1);
    int column = std::max(0, Wraps() ? x : x + firstColumn_);
    return PositionAt(rows[row], column);
}

void EditModel::Click(int x, int y, bool extend) {
    MoveTo(HitTest(x, y), extend);
}

} // namespace platform
