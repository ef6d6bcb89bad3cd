#pragma once
// The one mapping between the device's pixels and the terminal's cells. The screen is
// 240 x 320 pixels: a 26-pixel navigation bar on row 0, the 268 pixels between the bars on the
// 22 rows 1..22 and a 26-pixel menu bar on row 23; a column is 3 pixels wide. A taller
// terminal gives the cell screen more rows: each one past row 22 takes ExtraRowPixels below
// the 268, and the menu bar moves down, so rows 0..22 keep their pixels at every height.

#include "platform/base/handle.h"

namespace platform {

constexpr int ScreenWidthPixels = 240;
constexpr int ScreenHeightPixels = 320;
constexpr int NavigationBarPixels = 26;
constexpr int MenuBarPixels = 26;
constexpr int ScreenColumns = 80;
constexpr int ScreenRows = 24;
constexpr int PixelsPerColumn = 3;
constexpr int ClientTopPixel = NavigationBarPixels;                   // 26
constexpr int ClientBottomPixel = ScreenHeightPixels - MenuBarPixels; // 294
constexpr int ClientRows = ScreenRows - 2;                            // 22
constexpr int ExtraRowPixels = 12;

// The rows of the cell screen now (ScreenRows or more; the pixel screen keeps ScreenRows), and
// what follows from them: its height in pixels and the top pixel of its menu bar.
int CurrentScreenRows();
void SetCurrentScreenRows(int rows);
int CurrentScreenHeightPixels();
int CurrentClientBottomPixel();
int CurrentClientRows();

// Cell edges of pixel edges, rounded to the nearest edge. Both are monotonic, so rectangles
// that do not overlap in pixels do not overlap in cells.
int ColumnEdge(int x);
int RowEdge(int y);

// The pixel at a row edge: RowEdge of it is that row.
int RowEdgePixel(int row);

// The cells that a rectangle of screen pixels covers (right and bottom exclusive). A non-empty
// rectangle always covers at least one cell, so thin controls do not vanish.
Rect PixelsToCells(const Rect& pixels);

// The cell that contains a screen pixel, and the pixel at the middle of a cell.
Point PixelToCell(Point pixel);
Point CellCentre(Point cell);

// Dialog units to pixels with the base units 6 x 13.
int DialogUnitsToPixelsX(int units);
int DialogUnitsToPixelsY(int units);

} // namespace platform
