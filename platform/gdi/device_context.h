#pragma once
// A device context (platform-internal): the window it draws for, the units it may touch, the
// selected brush and pen, text colours and background mode. It draws through the window
// system's target: the terminal's cells or a front end's pixels.

#include "platform/base/handle.h"
#include "platform/gdi/colour.h"
#include "platform/gdi/draw_target.h"
#include "platform/render/text_cells.h"

#include <cstdint>
#include <vector>

namespace platform {

class DeviceContext {
public:
    DeviceContext(DrawTarget& target, WindowHandle window, Point clientOrigin, Rect units,
                  std::vector<uint8_t> clip);

    WindowHandle Window() const { return window_; }
    DrawTarget& Target() { return target_; }
    const ScreenLayout& Layout() const { return target_.Layout(); }
    // Screen pixel of the client area's top-left corner and the window's units on the screen.
    Point ClientOrigin() const { return origin_; }
    const Rect& Cells() const { return cells_; }
    // The client area as the cells of a line layout: columns of one unit, rows of a text line.
    Rect LayoutCells() const;
    // Screen units of client layout cells.
    Rect LayoutToUnits(const Rect& layoutCells) const;

    BrushHandle brush;
    PenHandle pen;
    ColorRef textColour;
    ColorRef backgroundColour;
    int backgroundMode;
    uint8_t attributes = 0;
    int lineOffset = 0; // units the line layout's rows start below the client area's top

    // Screen units of a rectangle of client pixels.
    Rect ClientToCells(const Rect& client) const;

    bool CanDraw(int x, int y) const { return Clip().Allows(x, y); }
    // Fills screen units with the colour.
    void Fill(const Rect& screenUnits, Rgb colour);
    // Outlines the rectangle of screen units in the colour.
    void Frame(const Rect& screenUnits, Rgb colour);
    // Writes glyphs on the text row whose top is unit y from unit x, not past limit
    // (exclusive); returns the unit after the last glyph written. Underlines the glyph at index
    // underline. The glyphs' widths must be the target's (MeasureGlyphs).
    int Text(int x, int y, int limit, const std::vector<Glyph>& glyphs, size_t first, size_t last,
             long underline = -1);
    void MeasureGlyphs(std::vector<Glyph>& glyphs) { target_.Measure(glyphs, attributes); }

private:
    UnitClip Clip() const;

    DrawTarget& target_;
    WindowHandle window_;
    Point origin_;
    Rect cells_;
    std::vector<uint8_t> clip_; // one per screen unit: 1 where drawing is allowed
};

} // namespace platform
