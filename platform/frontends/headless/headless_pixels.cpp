/*
 * Stands in for a display: it keeps the screen as a surface in memory, counts flushes, and can
 * write the surface to a picture file. The box text engine draws plain rectangles of fixed size,
 * so text layout and pixels come out the same whatever fonts are installed. Measure and Draw must
 * agree on the advance of 6 device pixels and on which characters are marks.
 */
#include "platform/frontends/headless/headless_pixels.h"

#include "platform/render/geometry.h"

#include <cmath>
#include <cstdio>
#include <vector>

namespace platform {

HeadlessPixelFrontend::HeadlessPixelFrontend(TextEngine* engine, double scale) : engine_(engine) {
    // Rounding up keeps a partly covered last column or row: a width of 240 at scale 1.01 is 242.4
    // and becomes 243.
    surface_.Resize(static_cast<int>(std::ceil(ScreenWidthPixels * scale)),
                    static_cast<int>(std::ceil(ScreenHeightPixels * scale)), scale);
}

void HeadlessPixelFrontend::FlushPixels(PixelSurface& surface) {
    HeadlessFrontend::Flush(unused_); // counts the flush
    surface.ClearDamage();
}

Rgb HeadlessPixelFrontend::DevicePixel(int x, int y) const {
    return UnpackRgb(surface_.At(surface_.ToSurface(x), surface_.ToSurface(y)));
}

bool WritePpm(const PixelSurface& surface, const std::string& path) {
    std::FILE* file = std::fopen(path.c_str(), "wb");
    if (!file)
        return false;
    std::fprintf(file, "P6\n%d %d\n255\n", surface.Width(), surface.Height());
    std::vector<unsigned char> row(static_cast<size_t>(surface.Width()) * 3);
    bool ok = true;
    for (int y = 0; y < surface.Height() && ok; ++y) {
        for (int x = 0; x < surface.Width(); ++x) {
            const Rgb c = UnpackRgb(surface.At(x, y));
            row[static_cast<size_t>(x) * 3] = c.r;
            row[static_cast<size_t>(x) * 3 + 1] = c.g;
            row[static_cast<size_t>(x) * 3 + 2] = c.b;
        }
        ok = std::fwrite(row.data(), 1, row.size(), file) == row.size();
    }
    // The file is closed first so that this also happens after a short write. Closing writes out
    // buffered bytes, so a full disk may show up as late as here.
    return std::fclose(file) == 0 && ok;
}

namespace {

bool IsMark(char32_t ch) {
    // Combining diacritics, the zero width joiner and the variation selectors take no room of
    // their own.
    return (ch >= 0x0300 && ch <= 0x036F) || ch == 0x200D || (ch >= 0xFE00 && ch <= 0xFE0F);
}

} // namespace

FontMetrics BoxTextEngine::Metrics(const FontSpec&) {
    return FontMetrics{9, 3, 12};
}

double BoxTextEngine::Measure(std::u32string_view text, const FontSpec&) {
    double width = 0;
    for (char32_t ch : text)
        width += IsMark(ch) ? 0 : 6;
    return width;
}

void BoxTextEngine::Draw(PixelSurface& surface, double x, double baseline, std::u32string_view text,
                         const FontSpec&, Rgb colour, const PixelClip& clip) {
    const double s = surface.Scale();
    const uint32_t ink = PackRgb(colour);
    for (char32_t ch : text) {
        if (IsMark(ch))
            continue;
        if (ch != U' ') {
            // The box leaves one device pixel free on each side of the advance. At scale 2 with x
            // 10 and baseline 20 it fills columns 22 to 29 and rows 24 to 39; right and bottom are
            // exclusive.
            const int left = static_cast<int>(std::lround((x + 1) * s));
            const int right = static_cast<int>(std::lround((x + 5) * s));
            const int top = static_cast<int>(std::lround((baseline - 8) * s));
            const int bottom = static_cast<int>(std::lround(baseline * s));
            for (int sy = top; sy < bottom; ++sy)
                for (int sx = left; sx < right; ++sx)
                    if (sy >= 0 && sx >= 0 && sy < surface.Height() && sx < surface.Width() &&
                        clip.Allows(sx, sy))
                        surface.Row(sy)[sx] = ink;
            surface.AddDamage(Rect{left, top, right, bottom});
        }
        x += 6;
    }
}

} // namespace platform
