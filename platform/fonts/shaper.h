#pragma once
// Shaping text with HarfBuzz into glyphs placed from the pen's start, in visual order: a
// right-to-left run comes out reversed within itself, and neighbouring right-to-left runs (and
// the spaces between them) are placed right to left, so the words of an Arabic or Hebrew
// phrase read in their order inside a left-to-right line, and the other way round.

#include "platform/fonts/face_cache.h"
#include "platform/fonts/font_catalog.h"
#include "platform/fonts/font_handles.h"

#include <string_view>
#include <vector>

namespace platform {

struct PlacedGlyph {
    const SizedFace* face = nullptr;
    uint32_t glyph = 0;
    double x = 0;         // surface pixels right of the start
    double y = 0;         // surface pixels below the baseline
    uint32_t cluster = 0; // the index in the text of the character the glyph shows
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
