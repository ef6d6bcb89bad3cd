#pragma once
// The list-view requests of the editing dialogs, each one message with its record.

#include "platform/base/handle.h"

#include <cstdint>

enum class ListColumnAlign { Left, Right };

// The selected row (search from -1 for the selected state), or -1.
int32_t ListSelectedRow(platform::WindowHandle list);
// Inserts a row at index with the text of column 0; returns the row, or -1.
int32_t ListInsertRow(platform::WindowHandle list, int32_t index, const char16_t* text);
// Sets the text of one column of a row.
void ListSetRowText(platform::WindowHandle list, int32_t row, int32_t column, const char16_t* text);
// Makes the row selected and focused.
void ListSelectRow(platform::WindowHandle list, int32_t row);
// Inserts a column of the given width in pixels; a null caption leaves it without one.
void ListInsertColumn(platform::WindowHandle list, int32_t index, ListColumnAlign align,
                      int32_t width, const char16_t* caption);
// The row that an end-of-label-edit notification record names.
int32_t EditedRow(const void* header);
