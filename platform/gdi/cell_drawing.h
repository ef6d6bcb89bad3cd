#pragma once
// Drawing on a line layout for controls that lay their content out in rows (lists, edit
// boxes): positions are cells of the window's client area, origin at its top-left cell. On a
// terminal a cell is a character cell; on a pixel screen a column is one pixel and a row one
// text line (render/screen_layout.h), and widths come from the font.

#include "platform/base/handle.h"
#include "platform/gdi/colour.h"

#include <cstdint>
#include <string>
#include <string_view>

namespace platform {

// The context's client area in cells: {0, 0, columns, rows} (a window's: core/window_cells.h).
Rect GetClientCells(PaintContext dc);

// Writes text on one row from the given cell, at most maxCells cells (-1: to the right edge),
// in the context's text colour and background mode; returns the cells used.
int TextOutCells(PaintContext dc, int column, int row, std::u16string_view text, int maxCells = -1);
// The text as it fits in width units: whole, or cut after a whole character and ended with
// "…", so that a cut name or message shows that it goes on.
std::u16string CutToWidth(std::u16string_view text, int width);
// Writes text on one row so that it ends before column end (a scroll mark at an edge).
int TextOutBefore(PaintContext dc, int end, int row, std::u16string_view text);
// Fills cells with spaces of the given colour.
void FillCells(PaintContext dc, const Rect& cells, ColorRef colour);
// Draws a single-line box on the outer cells of the area, in the context's text colour, over
// the background already there. Nothing is drawn on an area under two cells either way.
void FrameCells(PaintContext dc, const Rect& cells);
// The width of text, or of one character as a line lays it out, in columns of the screen.
int TextWidthUnits(std::u16string_view text);
int CharWidthUnits(char32_t ch);
// Terminal columns that text needs (what windows placed by cell size themselves by), and the
// screen units of a number of terminal columns.
int TextWidthColumns(std::u16string_view text);
int ColumnsToUnits(int columns);
// Whether the screen is drawn in pixels (controls choose a frame over bracket characters).
bool ScreenShowsPixels();

// Moves the rows of the line layout down by units (a bar centres its one line); returns the
// previous offset.
int SetLineOffset(PaintContext dc, int units);

// Attributes (platform::CellAttr) given to the cells that text is drawn into; returns the
// previous ones.
uint8_t SetCellAttributes(PaintContext dc, uint8_t attributes);

// Gives text the attributes for the scope's lifetime, then the previous ones back.
class CellAttributesScope {
public:
    CellAttributesScope(PaintContext dc, uint8_t attributes)
        : dc_(dc), previous_(SetCellAttributes(dc, attributes)) {}
    ~CellAttributesScope() { SetCellAttributes(dc_, previous_); }
    CellAttributesScope(const CellAttributesScope&) = delete;
    CellAttributesScope& operator=(const CellAttributesScope&) = delete;

private:
    PaintContext dc_;
    uint8_t previous_;
};

// One row of a popup list (a combo box's list, a menu): text from column 1, padded with spaces
// to width cells, reversed when lit.
void DrawPopupRow(PaintContext dc, int row, std::u16string_view text, int width, bool lit);

} // namespace platform
