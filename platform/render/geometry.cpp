/*
 * Converts by bands: the vertical functions pick the navigation bar, the client rows, the extra
 * rows or the menu bar and scale within that band, while columns divide evenly. The current row
 * count is the only shared state; it decides how far the extra rows reach and where the menu bar
 * starts. Rectangle edges are rounded but point lookups are floored, so the two can differ for one
 * pixel.
 */
#include "platform/render/geometry.h"

namespace platform {
namespace {

// Floor of a / b for b > 0.
int FloorDiv(int a, int b) {
    int q = a / b;
    // Division truncates toward zero, so -1 / 26 gives 0 and is lowered to -1; pixels above or
    // left of the screen thus stay out of cell 0.
    if ((a % b != 0) && (a < 0))
        --q;
    return q;
}

// a / b rounded to the nearest integer, halves up, for b > 0.
int RoundDiv(int a, int b) {
    return FloorDiv(2 * a + b, 2 * b);
}

int g_rows = ScreenRows;

} // namespace

int CurrentScreenRows() {
    return g_rows;
}

void SetCurrentScreenRows(int rows) {
    // Held at ScreenRows or more, so the extra-row heights derived from it cannot go negative.
    g_rows = rows > ScreenRows ? rows : ScreenRows;
}

int CurrentClientBottomPixel() {
    return ClientBottomPixel + (g_rows - ScreenRows) * ExtraRowPixels;
}

int CurrentScreenHeightPixels() {
    return CurrentClientBottomPixel() + MenuBarPixels;
}

int CurrentClientRows() {
    return g_rows - 2;
}

int RowEdgePixel(int row) {
    if (row <= 0)
        return row * NavigationBarPixels;
    if (row <= ClientRows + 1) {
        const int band = ClientBottomPixel - ClientTopPixel;
        // Rounded up so that RowEdge returns the same row: row 2 gives 26 + 13 = 39, and
        // RowEdge(39) is 1 + 286 / 268 rounded, which is 2.
        return ClientTopPixel + ((row - 1) * band + ClientRows - 1) / ClientRows;
    }
    const int menuRow = g_rows - 1;
    if (row <= menuRow)
        return ClientBottomPixel + (row - ClientRows - 1) * ExtraRowPixels;
    return CurrentClientBottomPixel() + (row - menuRow) * MenuBarPixels;
}

int ColumnEdge(int x) {
    return RoundDiv(x, PixelsPerColumn);
}

int RowEdge(int y) {
    if (y <= ClientTopPixel)
        return RoundDiv(y, NavigationBarPixels);
    if (y < ClientBottomPixel)
        return 1 + RoundDiv((y - ClientTopPixel) * ClientRows, ClientBottomPixel - ClientTopPixel);
    // With 24 rows this equals ClientBottomPixel, so pixel 294 goes straight to menu row 23.
    const int bottom = CurrentClientBottomPixel();
    if (y < bottom)
        return ClientRows + 1 + RoundDiv(y - ClientBottomPixel, ExtraRowPixels);
    return g_rows - 1 + RoundDiv(y - bottom, MenuBarPixels);
}

Rect PixelsToCells(const Rect& pixels) {
    if (pixels.Empty())
        return Rect{ColumnEdge(pixels.left), RowEdge(pixels.top), ColumnEdge(pixels.left),
                    RowEdge(pixels.top)};
    Rect cells{ColumnEdge(pixels.left), RowEdge(pixels.top), ColumnEdge(pixels.right),
               RowEdge(pixels.bottom)};
    // Pixels 3 to 4 both round to column edge 1, so the right edge becomes 2.
    if (cells.right <= cells.left)
        cells.right = cells.left + 1;
    if (cells.bottom <= cells.top)
        cells.bottom = cells.top + 1;
    return cells;
}

Point PixelToCell(Point pixel) {
    Point cell{FloorDiv(pixel.x, PixelsPerColumn), 0};
    int y = pixel.y;
    if (y < ClientTopPixel)
        cell.y = FloorDiv(y, NavigationBarPixels);
    else if (y < ClientBottomPixel)
        cell.y =
            1 + FloorDiv((y - ClientTopPixel) * ClientRows, ClientBottomPixel - ClientTopPixel);
    else if (y < CurrentClientBottomPixel())
        cell.y = ClientRows + 1 + FloorDiv(y - ClientBottomPixel, ExtraRowPixels);
    else
        cell.y = g_rows - 1 + FloorDiv(y - CurrentClientBottomPixel(), MenuBarPixels);
    return cell;
}

Point CellCentre(Point cell) {
    Point pixel{cell.x * PixelsPerColumn + PixelsPerColumn / 2, 0};
    if (cell.y <= 0)
        pixel.y = cell.y * NavigationBarPixels + NavigationBarPixels / 2;
    else if (cell.y < ScreenRows - 1) {
        const int band = ClientBottomPixel - ClientTopPixel;
        // Half rows are kept in a single division: row 1 gives 26 + 268 / 44 = 32.
        pixel.y = ClientTopPixel + FloorDiv((2 * (cell.y - 1) + 1) * band, 2 * ClientRows);
    } else if (cell.y < g_rows - 1)
        pixel.y =
            ClientBottomPixel + (cell.y - (ScreenRows - 1)) * ExtraRowPixels + ExtraRowPixels / 2;
    else
        pixel.y = CurrentClientBottomPixel() + (cell.y - (g_rows - 1)) * MenuBarPixels +
                  MenuBarPixels / 2;
    return pixel;
}

int DialogUnitsToPixelsX(int units) {
    // Multiplying first keeps the fraction until the end: 5 units give 30 / 4 = 7.
    return units * 6 / 4;
}
int DialogUnitsToPixelsY(int units) {
    return units * 13 / 8;
}

} // namespace platform
