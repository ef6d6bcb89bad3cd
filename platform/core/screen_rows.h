#pragma once
// A cell screen as tall as the terminal. Windows are laid out for the templates' 24 rows; the
// rows a taller screen adds go to the children that grow with it (lists, multi-line boxes:
// WindowClass::growsWithScreen), shared among them from the top, and every child below one of
// them moves down by what it took. The width stays the templates' 80 columns.

#include "platform/base/handle.h"

namespace platform {

class WindowSystem;

// The cell screen takes the terminal's rows (at least 24): the grid, the desktop, the menu
// bars, and every top-level window that reaches the bottom of the rows between the bars are
// laid out again. Nothing changes on a pixel screen.
void ResizeCellScreen(WindowSystem& system, int terminalRows);

// Lays a window's children out again for a screen of toRows rows instead of fromRows.
void StretchChildRows(WindowHandle window, int fromRows, int toRows);

// A full-screen window just laid out from a template for 24 rows takes the current screen's.
void StretchToScreen(WindowHandle window);

} // namespace platform
