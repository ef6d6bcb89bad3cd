#pragma once
// Rasterised glyphs keyed by sized face and glyph id, so that drawing known text only blits.

#include "platform/fonts/face_cache.h"
#include "platform/fonts/glyph_bitmap.h"

#include <cstdint>
#include <unordered_map>

namespace platform {

class GlyphCache {
public:
    // The glyph rasterised at the face's size; an empty bitmap when it has no pixels. The
    // reference holds until the next Get.
    const GlyphBitmap& Get(const SizedFace& face, uint32_t glyph);
    void Clear();

private:
    std::unordered_map<uint64_t, GlyphBitmap> glyphs_;
    size_t bytes_ = 0;
};

} // namespace platform
