#pragma once
// The way back from cells to pixels: the screen-pixel rectangle whose cells are exactly the
// given cells, for windows that the shell places by cell (menu bars and their popups).

#include "platform/base/handle.h"

namespace platform {

// The first screen pixel of a column or a row (the screen's far edge for the last + 1).
int ColumnStartPixel(int column);
int RowStartPixel(int row);

// Cells {left, top, right, bottom} (right and bottom exclusive) as screen pixels, such that
// PixelsToCells gives the same cells back.
Rect CellsToPixels(const Rect& cells);

} // namespace platform
