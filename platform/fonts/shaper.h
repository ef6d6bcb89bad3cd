#pragma once
// Shaping text with HarfBuzz into glyphs placed from the pen's start. Runs stay in the text's
// order; a right-to-left run comes out in visual order within itself.

#include "platform/fonts/face_cache.h"
#include "platform/fonts/font_catalog.h"
#include "platform/fonts/font_handles.h"

#include <string_view>
#include <vector>

namespace platform {

struct PlacedGlyph {
    const SizedFace* face = nullptr;
    uint32_t glyph = 0;
    double x = 0; // surface pixels right of the start
    double y = 0; // surface pixels below the baseline
};

struct ShapedText {
    std::vector<PlacedGlyph> glyphs;
    double advance = 0;
};

class Shaper {
public:
    Shaper(FontCatalog& catalog, FaceCache& faces) : catalog_(catalog), faces_(faces) {}
    // pixelSize: the em in surface pixels.
    ShapedText Shape(std::u32string_view text, double pixelSize, bool bold);

private:
    FontCatalog& catalog_;
    FaceCache& faces_;
    HbBuffer buffer_{hb_buffer_create()};
};

} // namespace platform
