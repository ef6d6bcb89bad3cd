#include "platform/deviceshell/cell_rects.h"

#include "platform/render/geometry.h"

namespace platform {

int ColumnStartPixel(int column) {
    return column * PixelsPerColumn;
}

int RowStartPixel(int row) {
    // Rows are uneven (the bars are taller than the rows between them): take the first pixel
    // that lies in the row.
    const int height = CurrentScreenHeightPixels();
    for (int y = 0; y < height; ++y)
        if (PixelToCell(Point{0, y}).y >= row)
            return y;
    return height;
}

Rect CellsToPixels(const Rect& cells) {
    return Rect{ColumnStartPixel(cells.left), RowStartPixel(cells.top),
                ColumnStartPixel(cells.right), RowStartPixel(cells.bottom)};
}

} // namespace platform
