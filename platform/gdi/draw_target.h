#pragma once
// Where a device context's drawing lands (platform-internal): the terminal's cell grid or a
// front end's pixel surface. Both take positions in screen units (render/screen_layout.h) and a
// clip of one byte per unit, so a control paints once for either.

#include "platform/base/handle.h"
#include "platform/render/cell_grid.h"
#include "platform/render/screen_layout.h"
#include "platform/render/text_cells.h"

#include <cstdint>
#include <vector>

namespace platform {

// Units of the screen a context may draw on: 1 where allowed.
struct UnitClip {
    const std::vector<uint8_t>* mask = nullptr;
    int width = 0;
    int height = 0;
    bool Allows(int x, int y) const {
        return x >= 0 && y >= 0 && x < width && y < height &&
               (*mask)[static_cast<size_t>(y) * width + x] != 0;
    }
};

struct TextLook {
    Rgb foreground;
    Rgb background;
    bool opaque = true;
    uint8_t attributes = AttrNone;
};

class DrawTarget {
public:
    virtual ~DrawTarget() = default;
    virtual const ScreenLayout& Layout() const = 0;

    // Fills the units with the colour.
    virtual void Fill(const Rect& units, Rgb colour, const UnitClip& clip) = 0;
    // Outlines the rectangle of units in the colour.
    virtual void Frame(const Rect& units, Rgb colour, const UnitClip& clip) = 0;
    // Sets each glyph's width in units.
    virtual void Measure(std::vector<Glyph>& glyphs, uint8_t attributes) = 0;
    // The width of one character in units, as a line lays it out.
    virtual int CharWidth(char32_t ch) = 0;
    // Writes glyphs [first, last) on the text row whose top is unit y, from x, not past limit
    // (exclusive); returns the unit after the last glyph. Underlines the glyph at underline.
    virtual int Text(int x, int y, int limit, const std::vector<Glyph>& glyphs, size_t first,
                     size_t last, long underline, const TextLook& look, const UnitClip& clip) = 0;
    // Paints after every window has painted and before the front end shows it: the caret.
    virtual void PlaceCaret(bool visible, int x, int y) = 0;
};

} // namespace platform
