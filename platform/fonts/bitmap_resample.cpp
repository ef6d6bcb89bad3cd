/*
 * Resizes a glyph bitmap by averaging blocks of whole source pixels, with one path for
 * four-channel colour and one for plain alpha. Each target pixel maps back to a source rectangle
 * that holds at least one pixel, so the same loop also enlarges, by repeating pixels.
 */
#include "platform/fonts/bitmap_resample.h"

#include <algorithm>
#include <cmath>

namespace platform {

GlyphBitmap ScaleBitmap(const GlyphBitmap& source, double factor) {
    GlyphBitmap target;
    target.colour = source.colour;
    target.left = static_cast<int>(std::lround(source.left * factor));
    target.top = static_cast<int>(std::lround(source.top * factor));
    target.width = std::max(1, static_cast<int>(std::lround(source.width * factor)));
    target.height = std::max(1, static_cast<int>(std::lround(source.height * factor)));
    // The minimum of 1 above would give an empty glyph a pixel, so its size is set back to 0 here,
    // before source pixels are read.
    if (source.width <= 0 || source.height <= 0) {
        target.width = target.height = 0;
        return target;
    }
    const size_t count = static_cast<size_t>(target.width) * target.height;
    if (source.colour)
        target.argb.assign(count, 0);
    else
        target.alpha.assign(count, 0);
    const double stepX = static_cast<double>(source.width) / target.width;
    const double stepY = static_cast<double>(source.height) / target.height;
    for (int ty = 0; ty < target.height; ++ty) {
        const int y0 = std::min(source.height - 1, static_cast<int>(ty * stepY));
        const int y1 =
            std::max(y0 + 1, std::min(source.height, static_cast<int>((ty + 1) * stepY)));
        for (int tx = 0; tx < target.width; ++tx) {
            // Five pixels scaled to two give a step of 2.5: the first target covers 0 to 1, the
            // second 2 to 4. Two scaled to four give 0.5, where the lower bound of x0 + 1 keeps
            // the range from being empty.
            const int x0 = std::min(source.width - 1, static_cast<int>(tx * stepX));
            const int x1 =
                std::max(x0 + 1, std::min(source.width, static_cast<int>((tx + 1) * stepX)));
            uint32_t sum[4] = {0, 0, 0, 0};
            for (int sy = y0; sy < y1; ++sy) {
                for (int sx = x0; sx < x1; ++sx) {
                    const size_t at = static_cast<size_t>(sy) * source.width + sx;
                    if (source.colour) {
                        const uint32_t p = source.argb[at];
                        for (int c = 0; c < 4; ++c)
                            sum[c] += (p >> (c * 8)) & 0xFF;
                    } else {
                        sum[0] += source.alpha[at];
                    }
                }
            }
            const uint32_t n = static_cast<uint32_t>((x1 - x0) * (y1 - y0));
            const size_t at = static_cast<size_t>(ty) * target.width + tx;
            if (source.colour) {
                uint32_t p = 0;
                // Adding n / 2 rounds to nearest: a sum of 5 over 2 pixels gives 3. The average
                // stays within 255, so no channel spills into the next.
                for (int c = 0; c < 4; ++c)
                    p |= ((sum[c] + n / 2) / n) << (c * 8);
                target.argb[at] = p;
            } else {
                target.alpha[at] = static_cast<uint8_t>((sum[0] + n / 2) / n);
            }
        }
    }
    return target;
}

} // namespace platform
