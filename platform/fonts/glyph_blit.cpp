/*
 * Blends a glyph over the surface inside the rectangle that the glyph, the clip bounds and the
 * surface share. BlitGlyph cuts that rectangle first, so the pixel loops need no bounds checks,
 * and then sends each visible pixel through the mask blend or the premultiplied one.
 */
#include "platform/fonts/glyph_blit.h"

#include <algorithm>
#include <cstddef>

namespace platform {

namespace {

// x / 255, rounded, for x up to 255 * 255.
uint32_t Div255(uint32_t x) {
    // For 255 * 128 = 32640, adding 128 gives 32768, and (32768 + 128) >> 8 is 128, without a
    // division.
    x += 128;
    return (x + (x >> 8)) >> 8;
}

uint32_t BlendMask(uint32_t under, uint32_t colour, uint32_t alpha) {
    if (alpha == 255)
        return colour;
    const uint32_t keep = 255 - alpha;
    uint32_t out = 0;
    for (int shift = 0; shift <= 16; shift += 8) {
        // The two weights add up to 255, so the sum stays in Div255's range. Colour 200 over 100
        // at alpha 51 gives 10200 + 20400 = 30600, which becomes 120.
        const uint32_t c = ((colour >> shift) & 0xFF) * alpha + ((under >> shift) & 0xFF) * keep;
        out |= Div255(c) << shift;
    }
    return out;
}

uint32_t BlendPremultiplied(uint32_t under, uint32_t argb) {
    const uint32_t keep = 255 - (argb >> 24);
    uint32_t out = 0;
    for (int shift = 0; shift <= 16; shift += 8) {
        // The glyph's channel already contains its alpha, so only the pixel below is weighted: 100
        // at alpha 128 over 200 gives 100 + 100 = 200. The limit of 255 keeps an oversized channel
        // from spilling into the next one.
        const uint32_t c = ((argb >> shift) & 0xFF) + Div255(((under >> shift) & 0xFF) * keep);
        out |= std::min<uint32_t>(c, 255) << shift;
    }
    return out;
}

} // namespace

void BlitGlyph(PixelSurface& surface, const GlyphBitmap& glyph, int x, int y, Rgb colour,
               const PixelClip& clip, Rect& touched) {
    // Right and bottom are exclusive. A glyph 10 wide at x = -3 covers surface columns 0 to 6, and
    // reading starts at its column 3.
    const int left = std::max({x, clip.bounds.left, 0});
    const int top = std::max({y, clip.bounds.top, 0});
    const int right = std::min({x + glyph.width, clip.bounds.right, surface.Width()});
    const int bottom = std::min({y + glyph.height, clip.bounds.bottom, surface.Height()});
    if (left >= right || top >= bottom)
        return;
    const uint32_t packed = PackRgb(colour);
    for (int sy = top; sy < bottom; ++sy) {
        uint32_t* row = surface.Row(sy);
        // The glyph's pixel under surface pixel (left, sy).
        const size_t from = static_cast<size_t>(sy - y) * glyph.width + (left - x);
        if (glyph.colour) {
            const uint32_t* source = glyph.argb.data() + from;
            for (int sx = left; sx < right; ++sx, ++source)
                if ((*source >> 24) && (!clip.mask || clip.Allows(sx, sy)))
                    row[sx] = BlendPremultiplied(row[sx], *source);
        } else {
            const uint8_t* source = glyph.alpha.data() + from;
            for (int sx = left; sx < right; ++sx, ++source)
                if (*source && (!clip.mask || clip.Allows(sx, sy)))
                    row[sx] = BlendMask(row[sx], packed, *source);
        }
    }
    const Rect area{left, top, right, bottom};
    // An empty rectangle is replaced, not joined, so its edges cannot stretch the area.
    if (touched.Empty())
        touched = area;
    else
        touched = Rect{std::min(touched.left, left), std::min(touched.top, top),
                       std::max(touched.right, right), std::max(touched.bottom, bottom)};
}

} // namespace platform
