#pragma once
// A rasterised glyph: a coverage mask to be drawn in the text's colour, or premultiplied
// colour pixels that keep their own colours.

#include <cstdint>
#include <vector>

namespace platform {

struct GlyphBitmap {
    int left = 0; // from the pen position to the bitmap's left edge, surface pixels
    int top = 0;  // from the baseline down to the bitmap's top row (negative: above)
    int width = 0;
    int height = 0;
    bool colour = false;
    std::vector<uint8_t> alpha; // width * height, when not colour
    std::vector<uint32_t> argb; // width * height, premultiplied 0xAARRGGBB, when colour
};

} // namespace platform
