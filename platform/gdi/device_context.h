#pragma once
// A device context (platform-internal): the window it draws for, the cells it may touch, the
// selected brush and pen, text colours and background mode. It draws straight into the grid.

#include "platform/base/handle.h"
#include "platform/gdi/colour.h"
#include "platform/render/cell_grid.h"
#include "platform/render/text_cells.h"

#include <cstdint>
#include <vector>

namespace platform {

class DeviceContext {
public:
    DeviceContext(CellGrid& grid, WindowHandle window, Point clientOrigin, Rect cells,
                  std::vector<uint8_t> clip);

    WindowHandle Window() const { return window_; }
    // Screen pixel of the client area's top-left corner and the window's cells on the screen.
    Point ClientOrigin() const { return origin_; }
    const Rect& Cells() const { return cells_; }

    BrushHandle brush;
    PenHandle pen;
    ColorRef textColour;
    ColorRef backgroundColour;
    int backgroundMode;
    uint8_t attributes = 0;

    // Screen cells of a rectangle of client pixels.
    Rect ClientToCells(const Rect& client) const;

    bool CanDraw(int x, int y) const;
    // Fills screen cells with spaces of the colour.
    void Fill(const Rect& screenCells, Rgb colour);
    // Draws box lines on the edge cells of the rectangle in the colour.
    void Frame(const Rect& screenCells, Rgb colour);
    // Writes glyphs on one screen row from column x, not past column limit (exclusive); returns
    // the column after the last cell written. Underlines the glyph at index underline.
    int Text(int x, int y, int limit, const std::vector<Glyph>& glyphs, size_t first, size_t last,
             long underline = -1);

private:
    void Put(int x, int y, char32_t ch, char32_t mark, Rgb fg, Rgb bg, uint8_t attrs);

    CellGrid& grid_;
    WindowHandle window_;
    Point origin_;
    Rect cells_;
    std::vector<uint8_t> clip_; // one per screen cell: 1 where drawing is allowed
};

} // namespace platform
