#pragma once
// The state and behaviour of an edit box without its window: the text, the caret and the
// selection, editing keys, pasting, and the layout of the text in a view of character cells
// with the scrolling that keeps the caret in sight. The edit box's window procedure unpacks
// its messages and calls these functions; it draws the rows that VisibleRows() gives.
//
// Positions are indices of UTF-16 units in the text. The caret and the ends of the selection
// always stand between whole user-perceived characters (render/grapheme.h): never inside a
// surrogate pair, between a letter and its accent, inside a joined emoji or a flag, or between
// the carriage return and the line feed of a line break.

#include "platform/controls/text_width.h"

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace platform {

struct EditStyle {
    bool multiLine = false;
    // Enter inserts a line break instead of being left to the dialog (multi-line only).
    bool wantReturn = false;
    // Long lines scroll sideways. A multi-line box without it wraps long lines at the view's
    // width; a single-line box always scrolls sideways.
    bool autoHScroll = false;
    // Kept for the window procedure; the box always scrolls to keep the caret in view.
    bool autoVScroll = false;
    bool readOnly = false;
};

enum class EditKey : uint8_t {
    Left,
    Right,
    Up,
    Down,
    Home,
    End,
    PageUp,
    PageDown,
    Backspace,
    Delete,
    Enter,
    WordLeft,  // to the start of this or the previous word
    WordRight, // to the end of this or the next word
    DeleteWordBack,
    DeleteWordForward,
    DeleteToLineStart, // to where Home goes
    DeleteToLineEnd,   // to where End goes
    SelectAll,
    Undo,
    Redo,
};

enum class EditResult : uint8_t {
    Ignored, // not the box's key: the caller passes it on (Enter to the dialog)
    Handled, // taken; the text is unchanged (a move, or an edit refused by read-only)
    Changed, // the text changed
};

// One visible row: the characters text[begin, end) are drawn from cell column `column` of the
// view. Every one of them fits in the view; a wide character cut by an edge is left out.
struct EditRow {
    size_t begin = 0;
    size_t end = 0;
    int column = 0;
    friend bool operator==(const EditRow&, const EditRow&) = default;
};

struct EditCaretCell {
    int x = 0;
    int y = 0;
    bool visible = false;
    friend bool operator==(const EditCaretCell&, const EditCaretCell&) = default;
};

class EditModel {
public:
    explicit EditModel(EditStyle style = {});

    const EditStyle& Style() const { return style_; }
    void SetReadOnly(bool readOnly) { style_.readOnly = readOnly; }
    bool ReadOnly() const { return style_.readOnly; }
    void SetEnabled(bool enabled) { enabled_ = enabled; }
    bool Enabled() const { return enabled_; }

    // --- Text
    const std::u16string& Text() const { return text_; }
    int32_t TextLength() const { return static_cast<int32_t>(text_.size()); }
    // Replaces the whole text as it is; the caret goes to the start and the view to the top.
    void SetText(std::u16string_view text);
    // Copies at most maxCount - 1 units and a NUL into buffer and returns the number of units
    // copied (0 and nothing written when maxCount < 1). A surrogate pair that the limit would
    // cut in half is left out whole.
    int32_t GetText(char16_t* buffer, int32_t maxCount) const;

    // --- Caret and selection
    size_t Caret() const { return caret_; }
    size_t Anchor() const { return anchor_; }
    size_t SelectionStart() const { return caret_ < anchor_ ? caret_ : anchor_; }
    size_t SelectionEnd() const { return caret_ < anchor_ ? anchor_ : caret_; }
    bool HasSelection() const { return caret_ != anchor_; }
    std::u16string_view SelectedText() const;
    // Selects [start, end) with the caret at end. start -1 removes the selection and keeps the
    // caret; end -1 or past the text means the end of the text.
    void SetSelection(int32_t start, int32_t end);
    void SelectAll() { SetSelection(0, -1); }

    // --- Editing (each keeps the caret in view)
    // A typed character replaces the selection.
    EditResult Type(char32_t ch);
    // Pasted text replaces the selection in one step. A multi-line box stores every line break
    // ("\r\n", "\n" or a lone "\r") as "\r\n"; a single-line box keeps the text before the
    // first line break only.
    EditResult Paste(std::u16string_view text);
    // Replaces the selection with text exactly as given (a read-only box refuses).
    EditResult ReplaceSelection(std::u16string_view text);
    // shift extends the selection; ctrl+Home/End go to the ends of the text, ctrl+Enter
    // inserts a line break in a multi-line box without want-return. A deleting key removes
    // the selection when there is one.
    EditResult Key(EditKey key, bool shift = false, bool ctrl = false);
    // The end of the user-perceived character that starts at position.
    size_t NextCharacter(size_t position) const { return Next(position); }

    // --- View and layout
    void SetViewSize(int columns, int rows);
    int ViewColumns() const { return columns_; }
    int ViewRows() const { return rows_; }
    void SetWidthFunction(WidthFunction width);
    bool Wraps() const { return style_.multiLine && !style_.autoHScroll; }
    // Rows of the whole text after wrapping (at least 1), the first one shown, and the
    // horizontal scroll in cells (always 0 when wrapping).
    int RowCount() const;
    int FirstRow() const { return firstRow_; }
    int FirstColumn() const { return firstColumn_; }
    // Scrolls by whole rows without moving the caret, within the text's rows.
    void ScrollRows(int delta);
    std::vector<EditRow> VisibleRows() const;
    // The caret's cell in the view; not visible when scrolled away.
    EditCaretCell CaretCell() const;
    // The caret position for a tap on cell (x, y) of the view.
    size_t HitTest(int x, int y) const;
    // A tap: moves the caret there (extending the selection when extend is set).
    void Click(int x, int y, bool extend = false);

private:
    struct Row {
        size_t begin = 0;
        size_t end = 0;       // where the next row of the same line begins, or the line's end
        bool wrapped = false; // ends by wrapping, not by a line break or the end of the text
    };

    bool IsBreakAt(size_t index) const;
    size_t Next(size_t index) const;
    size_t Prev(size_t index) const;
    size_t Snap(size_t index) const;
    size_t SnapForward(size_t index) const;
    // The character that starts at index: where the next begins, and its cells in *width.
    size_t Step(size_t index, int* width) const;
    size_t WordStart(size_t index) const;
    size_t WordEnd(size_t index) const;
    size_t LineStart() const;
    size_t LineEnd() const;

    const std::vector<Row>& Rows() const;
    void Invalidate() { rowsValid_ = false; }
    int RowOf(size_t position) const;
    size_t RowLimit(const Row& row) const;
    int ColumnIn(const Row& row, size_t position) const;
    size_t PositionAt(const Row& row, int column) const;

    void MoveTo(size_t position, bool extend);
    void MoveVertical(int delta, bool extend);
    // One change of the text, enough to take it back and to make it again.
    struct Change {
        size_t at = 0;
        std::u16string removed;
        std::u16string inserted;
        size_t caretBefore = 0;
        size_t anchorBefore = 0;
    };
    // How the last change came, so that a run of typing or of single deletions is undone at
    // once.
    enum class ChangeKind : uint8_t { Other, Typing, Backspace, Delete };
    static constexpr size_t MaxUndo = 200;

    EditResult Replace(size_t from, size_t to, std::u16string_view with,
                       ChangeKind kind = ChangeKind::Other);
    EditResult DeleteSelectionOr(size_t from, size_t to, ChangeKind kind = ChangeKind::Other);
    EditResult UndoStep(bool redo);
    void EnsureCaretVisible();

    EditStyle style_;
    bool enabled_ = true;
    std::u16string text_;
    size_t caret_ = 0;
    size_t anchor_ = 0;
    int goalColumn_ = -1; // kept across Up/Down so a short line does not lose the column

    int columns_ = 1;
    int rows_ = 1;
    int firstRow_ = 0;
    int firstColumn_ = 0;
    WidthFunction width_ = &CellWidth;

    std::vector<Change> undo_;
    std::vector<Change> redo_;
    ChangeKind lastKind_ = ChangeKind::Other;
    bool mayMerge_ = false; // no move since the last change: the next of its kind joins it

    mutable std::vector<Row> rowCache_;
    mutable bool rowsValid_ = false;
};

} // namespace platform
