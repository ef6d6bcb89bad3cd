#include "platform/shell/cell_rects.h"

#include "platform/render/geometry.h"

namespace platform {

int ColumnStartPixel(int column) {
    return column * PixelsPerColumn;
}

int RowStartPixel(int row) {
    // Rows are uneven (the bars are taller than the rows between them): take the first pixel
    // whose nearest edge is the row's.
    for (int y = 0; y <= ScreenHeightPixels; ++y)
        if (RowEdge(y) >= row)
            return y;
    return ScreenHeightPixels;
}

Rect CellsToPixels(const Rect& cells) {
    return Rect{ColumnStartPixel(cells.left), RowStartPixel(cells.top),
                ColumnStartPixel(cells.right), RowStartPixel(cells.bottom)};
}

} // namespace platform
