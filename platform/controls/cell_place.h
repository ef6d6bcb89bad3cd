#pragma once
// Placing windows on whole cells: the pixel rectangles that cover exactly the given cells, so
// a control can put a child (a label editor) or a popup (a drop-down list) over cells it drew.

#include "platform/base/handle.h"

namespace platform {

// Screen pixels whose cells are exactly the screen cells given.
Rect ScreenCellsToPixels(const Rect& cells);
// The screen cells of a window's client area.
Rect WindowScreenCells(WindowHandle window);
// Client pixels of parent whose cells are the given cells of parent's client area.
Rect ClientCellsToPixels(WindowHandle parent, const Rect& cells);

} // namespace platform
