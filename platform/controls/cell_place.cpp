#include "platform/controls/cell_place.h"

#include "platform/core/windows.h"
#include "platform/gdi/cell_drawing.h"
#include "platform/render/geometry.h"
#include "platform/render/screen_layout.h"

namespace platform {
namespace {

// The first pixel whose edge reaches the cell edge; edges are monotonic in the pixel.
int PixelOfColumnEdge(int column) {
    for (int x = -PixelsPerColumn; x <= ScreenWidthPixels + PixelsPerColumn; ++x)
        if (ColumnEdge(x) >= column)
            return x;
    return column * PixelsPerColumn;
}

int PixelOfRowEdge(int row) {
    const int height = CurrentScreenHeightPixels();
    for (int y = 0; y <= height + NavigationBarPixels; ++y)
        if (RowEdge(y) >= row)
            return y;
    return height;
}

} // namespace

Rect ScreenCellsToPixels(const Rect& cells) {
    return Rect{PixelOfColumnEdge(cells.left), PixelOfRowEdge(cells.top),
                PixelOfColumnEdge(cells.right), PixelOfRowEdge(cells.bottom)};
}

Rect WindowScreenCells(WindowHandle window) {
    Rect screen;
    if (!WindowRect(window, &screen))
        return Rect{};
    return PixelsToCells(screen);
}

Rect ClientCellsToPixels(WindowHandle parent, const Rect& cells) {
    // On a pixel screen a line layout's column is a pixel and its row a text line.
    if (ScreenShowsPixels())
        return Rect{cells.left, cells.top * LineHeightPixels, cells.right,
                    cells.bottom * LineHeightPixels};
    Rect parentScreen;
    if (!WindowRect(parent, &parentScreen))
        return Rect{};
    const Rect origin = PixelsToCells(parentScreen);
    Rect pixels = ScreenCellsToPixels(Rect{origin.left + cells.left, origin.top + cells.top,
                                           origin.left + cells.right, origin.top + cells.bottom});
    pixels.left -= parentScreen.left;
    pixels.right -= parentScreen.left;
    pixels.top -= parentScreen.top;
    pixels.bottom -= parentScreen.top;
    return pixels;
}

} // namespace platform
