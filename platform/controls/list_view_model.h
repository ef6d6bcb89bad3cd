#pragma once
// The state and behaviour of a report-mode list view without its window: columns, rows with
// their column texts and states, single selection, focus, the selection mark, keyboard and
// mouse selection, scrolling and label editing. The window procedure unpacks its messages,
// calls these functions and turns each row change into the row-changed notification.

#include "platform/controls/list_view_messages.h"
#include "platform/controls/list_view_rows.h"
#include "platform/controls/row_range.h"

#include <algorithm>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace platform {

enum class ColumnAlign : uint8_t { Left, Right, Center };

struct ListColumn {
    std::u16string text;
    int32_t width = 0; // in the caller's unit (pixels for the window procedure)
    ColumnAlign align = ColumnAlign::Left;
};

// A column's place in cells, for drawing and hit-testing.
struct ColumnSpan {
    int32_t x = 0;
    int32_t width = 0;
    ColumnAlign align = ColumnAlign::Left;
    friend bool operator==(const ColumnSpan&, const ColumnSpan&) = default;
};

struct ListViewOptions {
    bool singleSelection = false;
    bool showSelectionAlways = false; // kept for drawing
    bool editLabels = false;          // kept for the window procedure
    bool header = true;               // the column header takes the view's first row
};

// One row's state change: the window procedure sends it as the row-changed notification.
struct ListRowChange {
    int32_t row = -1;
    uint32_t oldState = 0;
    uint32_t newState = 0;
    uint32_t changed = 0; // the state bits that differ
    friend bool operator==(const ListRowChange&, const ListRowChange&) = default;
};

// Called once per changed row, right after that row's change and before the next one, so a
// listener that reads the model back sees every change made so far and none that follows.
// A listener may call into the model (even change it); the model checks its rows again after
// each call.
class ListViewListener {
public:
    virtual ~ListViewListener() = default;
    virtual void OnRowChanged(const ListRowChange& change) = 0;
};

// The end of a label edit: the edited row (-1 when that row was deleted meanwhile, or when
// no edit was running) and the editor's final text; a cancelled edit carries no text.
struct LabelEditEnd {
    int32_t row = -1;
    bool cancelled = false;
    std::u16string text;
};

enum class ListKey : uint8_t { Up, Down, Home, End, PageUp, PageDown };

class ListViewModel {
public:
    explicit ListViewModel(ListViewOptions options = {});

    const ListViewOptions& Options() const { return options_; }
    void SetListener(ListViewListener* listener) { listener_ = listener; }

    // --- Columns
    // Inserts before index (past the end appends); returns the new column's index, -1 for a
    // negative index.
    int32_t InsertColumn(int32_t index, ListColumn column);
    int32_t ColumnCount() const { return static_cast<int32_t>(columns_.size()); }
    const ListColumn* Column(int32_t index) const;
    // Columns laid out side by side from cell 0, widths divided by unitsPerCell.
    std::vector<ColumnSpan> ColumnSpans(int32_t unitsPerCell) const;

    // --- Rows
    // Inserts a row with the text of column 0 before index (past the end appends); returns the
    // new row's index, -1 for a negative index. Rows after it move down with their states.
    int32_t InsertRow(int32_t index, std::u16string_view text);
    // The same with a zero-terminated text, which the rows read once.
    int32_t InsertRow(int32_t index, const char16_t* text);
    // Deleting a row sends no row change: its selection and focus go with it.
    bool DeleteRow(int32_t row);
    bool DeleteAllRows();
    int32_t RowCount() const { return rows_.Count(); }
    // Column 0 is the label; other columns need an inserted column.
    bool SetRowText(int32_t row, int32_t column, std::u16string_view text);
    bool SetRowText(int32_t row, int32_t column, const char16_t* text);
    // Valid until the rows change.
    std::u16string_view RowText(int32_t row, int32_t column) const;
    // The bytes of the rows' texts, and of the storage the rows hold beyond them.
    size_t RowTextBytes() const { return rows_.TextBytes(); }
    size_t RowOverheadBytes() const { return rows_.OverheadBytes(); }

    // --- States
    uint32_t GetRowState(int32_t row, uint32_t mask) const;
    // Sets the bits of mask to those of state on row; row -1 means every row. One row at a
    // time may be focused, and with single selection one may be selected: giving a row one of
    // these takes it from the other rows first (each such row is a change of its own). For
    // row -1 only clearing applies to those two bits, since no single row is named.
    bool SetRowState(int32_t row, uint32_t state, uint32_t mask);
    // The first row after start (-1: from the top) whose state holds every bit of flags, or -1.
    int32_t FindNextRow(int32_t start, uint32_t flags) const;
    int32_t SelectedCount() const { return selectedCount_; }
    int32_t FocusRow() const { return focusRow_; }
    // Returns the previous mark.
    int32_t SetSelectionMark(int32_t row);
    int32_t SelectionMark() const { return mark_; }
    // Changes the bits of mask (0: every bit) to those of value; returns the previous styles.
    uint32_t SetExtendedStyle(uint32_t mask, uint32_t value);
    uint32_t ExtendedStyle() const { return extendedStyle_; }
    bool FullRowSelect() const { return (extendedStyle_ & ListViewExStyle::FullRowSelect) != 0; }

    // --- Keyboard and mouse
    // Moves the selection and the focus together, keeping the focus in view. Returns true
    // (the list view takes these keys) even when nothing moves.
    bool Key(ListKey key);
    // The row under cell (x, y) of the view, or -1. Without full-row select only the first
    // column's cells count.
    int32_t HitTest(int32_t x, int32_t y, int32_t unitsPerCell) const;
    // A tap on row: it alone becomes selected and focused, and the mark. A tap on no row (-1)
    // clears the selection.
    void Click(int32_t row);

    // --- Scrolling
    // The view's height in rows, the header row included when shown.
    void SetViewRows(int32_t rows);
    int32_t PageRows() const { return pageRows_; }
    int32_t TopRow() const { return top_; }
    void ScrollTo(int32_t top);
    void ScrollBy(int32_t delta) { ScrollTo(top_ + delta); }
    void EnsureVisible(int32_t row);
    RowRange VisibleRange() const { return {top_, std::min(RowCount(), top_ + pageRows_)}; }

    // --- Label editing
    bool BeginLabelEdit(int32_t row);
    bool Editing() const { return editing_; }
    int32_t EditingRow() const { return editing_ ? editRow_ : -1; }
    // The row's label when the edit began: the editor's first text.
    const std::u16string& EditingInitialText() const { return editInitial_; }
    LabelEditEnd EndLabelEdit(std::u16string_view finalText);
    LabelEditEnd CancelLabelEdit();

private:
    bool Valid(int32_t row) const { return row >= 0 && row < RowCount(); }
    // Applies one row's change and tells the listener.
    void Change(int32_t row, uint32_t newState);
    void SelectOnly(int32_t row);
    int32_t MaxTop() const;
    template <class Text>
    int32_t InsertRowWith(int32_t index, Text text);
    template <class Text>
    bool SetRowTextWith(int32_t row, int32_t column, Text text);

    ListViewOptions options_;
    ListViewListener* listener_ = nullptr;
    std::vector<ListColumn> columns_;
    ListRowStore rows_;
    int32_t selectedCount_ = 0;
    int32_t selectedHint_ = -1; // a selected row, or -1 when unknown
    int32_t focusRow_ = -1;
    int32_t mark_ = -1;
    uint32_t extendedStyle_ = 0;
    int32_t top_ = 0;
    int32_t pageRows_ = 1;
    bool editing_ = false;
    int32_t editRow_ = -1;
    std::u16string editInitial_;
};

} // namespace platform
