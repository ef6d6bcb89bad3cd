#pragma once
// The list view's requests as calls, each one message with its record, for every caller that
// fills or reads a list (the program's dialogs, the tests, the benchmarks).

#include "platform/base/handle.h"

#include <cstdint>

namespace platform {

enum class ListColumnAlign { Left, Right };

// The selected row (search from -1 for the selected state), or -1.
int32_t ListSelectedRow(WindowHandle list);
// Inserts a row at index with the text of column 0; returns the row, or -1.
int32_t ListInsertRow(WindowHandle list, int32_t index, const char16_t* text);
// Sets the text of one column of a row; false when there is no such row or column.
bool ListSetRowText(WindowHandle list, int32_t row, int32_t column, const char16_t* text);
// Sets the state bits of mask to state on a row, or on every row for -1.
bool ListSetRowState(WindowHandle list, int32_t row, uint32_t state, uint32_t mask);
// Makes the row selected and focused.
void ListSelectRow(WindowHandle list, int32_t row);
// Inserts a column of the given width in pixels; a null caption leaves it without one. Returns
// the column's index, or -1.
int32_t ListInsertColumn(WindowHandle list, int32_t index, ListColumnAlign align, int32_t width,
                         const char16_t* caption);
// Removes one row, or every row.
bool ListDeleteRow(WindowHandle list, int32_t row);
void ListDeleteAllRows(WindowHandle list);
// Makes row the selection mark (where a keyboard selection starts).
void ListSetSelectionMark(WindowHandle list, int32_t row);
// Sets the extended style bits of mask (0: all) to value.
void ListSetExtendedStyle(WindowHandle list, uint32_t mask, uint32_t value);
// The first row shown; shows row first (kept in range).
int32_t ListTopRow(WindowHandle list);
void ListSetTopRow(WindowHandle list, int32_t row);
// Starts editing the label of row; returns the label editor, or null.
WindowHandle ListEditLabel(WindowHandle list, int32_t row);
// The edit box of the label edit under way, or null.
WindowHandle ListLabelEditor(WindowHandle list);
// The row that an end-of-label-edit notification record names.
int32_t EditedRow(const void* header);

} // namespace platform
