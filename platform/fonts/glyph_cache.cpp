/*
 * Rasterises each glyph of a sized face on first use and keeps the bitmap. On a miss, Get has
 * Rasterise load the glyph through FreeType, embolden and render it where needed, copy it out and
 * resample it if the face has a bitmap scale. Bytes are counted as bitmaps are added, and the
 * whole cache is dropped once they pass the limit.
 */
#include "platform/fonts/glyph_cache.h"

#include "platform/fonts/bitmap_resample.h"

#include FT_BITMAP_H
#include FT_SYNTHESIS_H

namespace platform {

namespace {

// Past this the cache starts again (a window resized through many sizes).
constexpr size_t MaxBytes = 32u << 20;

// FreeType reuses the slot for the face's next glyph, so the pixels have to be copied out.
GlyphBitmap CopyBitmap(const FT_GlyphSlot slot) {
    const FT_Bitmap& bitmap = slot->bitmap;
    GlyphBitmap glyph;
    glyph.left = slot->bitmap_left;
    // FreeType counts upwards from the baseline, GlyphBitmap downwards: 12 becomes -12.
    glyph.top = -slot->bitmap_top;
    glyph.width = static_cast<int>(bitmap.width);
    glyph.height = static_cast<int>(bitmap.rows);
    const size_t count = static_cast<size_t>(glyph.width) * glyph.height;
    glyph.colour = bitmap.pixel_mode == FT_PIXEL_MODE_BGRA;
    if (glyph.colour)
        glyph.argb.resize(count);
    else
        glyph.alpha.resize(count);
    for (int y = 0; y < glyph.height; ++y) {
        // Source rows are pitch bytes apart and may be padded, while the copy is packed.
        const unsigned char* row = bitmap.buffer + static_cast<ptrdiff_t>(y) * bitmap.pitch;
        for (int x = 0; x < glyph.width; ++x) {
            const size_t at = static_cast<size_t>(y) * glyph.width + x;
            switch (bitmap.pixel_mode) {
            case FT_PIXEL_MODE_BGRA: {
                const unsigned char* p = row + x * 4;
                // FreeType's BGRA is already premultiplied, so the bytes are only reordered: 10 20
                // 30 80 in hex becomes 0x80302010.
                glyph.argb[at] = (static_cast<uint32_t>(p[3]) << 24) |
                                 (static_cast<uint32_t>(p[2]) << 16) |
                                 (static_cast<uint32_t>(p[1]) << 8) | p[0];
                break;
            }
            case FT_PIXEL_MODE_MONO:
                // Eight pixels to a byte, highest bit first: x = 10 tests 0x20 in row[1].
                glyph.alpha[at] = (row[x >> 3] & (0x80 >> (x & 7))) ? 255 : 0;
                break;
            case FT_PIXEL_MODE_GRAY:
                // Fewer grey levels are stretched to 0..255: with 16 levels, 5 becomes 85 and 15
                // becomes 255.
                glyph.alpha[at] = bitmap.num_grays == 256
                                      ? row[x]
                                      : static_cast<uint8_t>(row[x] * 255 / (bitmap.num_grays - 1));
                break;
            default:
                // Other modes keep the zeros from resize and draw nothing.
                break;
            }
        }
    }
    return glyph;
}

GlyphBitmap Rasterise(const SizedFace& sized, uint32_t glyphId) {
    FT_Face face = sized.Face();
    FT_Int32 flags = FT_LOAD_DEFAULT;
    if (sized.Colour())
        flags |= FT_LOAD_COLOR;
    else if (FT_IS_SCALABLE(face))
        flags |= FT_LOAD_NO_BITMAP | FT_LOAD_TARGET_LIGHT;
    // The empty bitmap of a failed load is cached by Get like any other, so the load is not
    // repeated on every draw.
    if (FT_Load_Glyph(face, glyphId, flags) != 0)
        return {};
    FT_GlyphSlot slot = face->glyph;
    // Done before rendering, so that an outline is thickened while it is still an outline.
    if (sized.Embolden())
        FT_GlyphSlot_Embolden(slot);
    if (slot->format != FT_GLYPH_FORMAT_BITMAP && FT_Render_Glyph(slot, FT_RENDER_MODE_NORMAL) != 0)
        return {};
    GlyphBitmap glyph = CopyBitmap(slot);
    if (sized.BitmapScale() != 1.0)
        return ScaleBitmap(glyph, sized.BitmapScale());
    return glyph;
}

} // namespace

const GlyphBitmap& GlyphCache::Get(const SizedFace& face, uint32_t glyph) {
    // Serial 3 and glyph 7 give 0x0000000300000007.
    const uint64_t key = (static_cast<uint64_t>(face.Serial()) << 32) | glyph;
    const auto found = glyphs_.find(key);
    if (found != glyphs_.end())
        return found->second;
    // Clearing comes before the insertion, so the returned reference survives; the total can
    // therefore pass the limit by one bitmap.
    if (bytes_ > MaxBytes)
        Clear();
    GlyphBitmap bitmap = Rasterise(face, glyph);
    bytes_ += sizeof(GlyphBitmap) + bitmap.alpha.size() + bitmap.argb.size() * 4;
    return glyphs_.emplace(key, std::move(bitmap)).first->second;
}

void GlyphCache::Clear() {
    glyphs_.clear();
    bytes_ = 0;
}

} // namespace platform
