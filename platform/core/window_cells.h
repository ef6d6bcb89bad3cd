#pragma once
// A window's client area in cells, for controls that lay their content out on the grid.

#include "platform/base/handle.h"

namespace platform {

// The window's client area in cells: {0, 0, columns, rows}.
Rect GetClientCells(WindowHandle window);
// The cell of the client area that a client pixel lies in (as mouse messages carry them).
Point ClientPixelToCell(WindowHandle window, Point pixel);

} // namespace platform
