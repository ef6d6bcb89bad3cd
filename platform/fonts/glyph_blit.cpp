#include "platform/fonts/glyph_blit.h"

#include <algorithm>
#include <cstddef>

namespace platform {

namespace {

uint32_t BlendMask(uint32_t under, Rgb colour, uint32_t alpha) {
    const uint32_t keep = 255 - alpha;
    const uint32_t r = (colour.r * alpha + ((under >> 16) & 0xFF) * keep + 127) / 255;
    const uint32_t g = (colour.g * alpha + ((under >> 8) & 0xFF) * keep + 127) / 255;
    const uint32_t b = (colour.b * alpha + (under & 0xFF) * keep + 127) / 255;
    return (r << 16) | (g << 8) | b;
}

uint32_t BlendPremultiplied(uint32_t under, uint32_t argb) {
    const uint32_t keep = 255 - (argb >> 24);
    uint32_t out = 0;
    for (int shift = 0; shift <= 16; shift += 8) {
        const uint32_t c =
            ((argb >> shift) & 0xFF) + (((under >> shift) & 0xFF) * keep + 127) / 255;
        out |= std::min<uint32_t>(c, 255) << shift;
    }
    return out;
}

} // namespace

void BlitGlyph(PixelSurface& surface, const GlyphBitmap& glyph, int x, int y, Rgb colour,
               const PixelClip& clip, Rect& touched) {
    const int left = std::max({x, clip.bounds.left, 0});
    const int top = std::max({y, clip.bounds.top, 0});
    const int right = std::min({x + glyph.width, clip.bounds.right, surface.Width()});
    const int bottom = std::min({y + glyph.height, clip.bounds.bottom, surface.Height()});
    if (left >= right || top >= bottom)
        return;
    for (int sy = top; sy < bottom; ++sy) {
        uint32_t* row = surface.Row(sy);
        const ptrdiff_t from = static_cast<ptrdiff_t>(sy - y) * glyph.width - x;
        for (int sx = left; sx < right; ++sx) {
            if (clip.mask && !clip.Allows(sx, sy))
                continue;
            if (glyph.colour) {
                const uint32_t argb = glyph.argb[static_cast<size_t>(from + sx)];
                if (argb >> 24)
                    row[sx] = BlendPremultiplied(row[sx], argb);
            } else {
                const uint8_t alpha = glyph.alpha[static_cast<size_t>(from + sx)];
                if (alpha)
                    row[sx] = BlendMask(row[sx], colour, alpha);
            }
        }
    }
    const Rect area{left, top, right, bottom};
    if (touched.Empty())
        touched = area;
    else
        touched = Rect{std::min(touched.left, left), std::min(touched.top, top),
                       std::max(touched.right, right), std::max(touched.bottom, bottom)};
}

} // namespace platform
