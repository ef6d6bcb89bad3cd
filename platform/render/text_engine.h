#pragma once
// Text in pixels: what the pixel drawing needs of fonts, shaping and rasterising. The
// implementation (platform/fonts/) finds a font for every character, shapes runs and caches
// rasterised glyphs; this layer only names the calls, so drawing does not depend on a font
// library.

#include "platform/base/handle.h"
#include "platform/render/cell_grid.h"
#include "platform/render/pixel_surface.h"

#include <cstdint>
#include <string_view>

namespace platform {

// A face by role at a size in device pixels (the em size; scaled by the surface when drawn).
struct FontSpec {
    float pixelSize = 11.0f;
    bool bold = false;
    friend bool operator==(const FontSpec&, const FontSpec&) = default;
};

// Heights in device pixels.
struct FontMetrics {
    float ascent = 0;
    float descent = 0;
    float lineHeight = 0;
};

// Where a run may put pixels: inside bounds (surface pixels) and, when mask is given, where
// the device pixel under a surface pixel is marked non-zero (mask: maskWidth x maskHeight).
struct PixelClip {
    Rect bounds;
    const uint8_t* mask = nullptr;
    int maskWidth = 0;
    int maskHeight = 0;
    double scale = 1.0; // surface pixels per mask pixel

    bool Allows(int sx, int sy) const {
        if (!bounds.Contains(Point{sx, sy}))
            return false;
        if (!mask)
            return true;
        const int mx = static_cast<int>(sx / scale), my = static_cast<int>(sy / scale);
        return mx >= 0 && my >= 0 && mx < maskWidth && my < maskHeight &&
               mask[static_cast<size_t>(my) * maskWidth + mx] != 0;
    }
};

class TextEngine {
public:
    virtual ~TextEngine() = default;
    virtual FontMetrics Metrics(const FontSpec& font) = 0;
    // The advance of the shaped text in device pixels.
    virtual double Measure(std::u32string_view text, const FontSpec& font) = 0;
    // Draws the shaped text with its left edge at device pixel x and its baseline at device
    // pixel y, scaled by the surface's scale, only where clip allows; adds what it touched to
    // the surface's damage. Colour glyphs (emoji) keep their own colours.
    virtual void Draw(PixelSurface& surface, double x, double baseline, std::u32string_view text,
                      const FontSpec& font, Rgb colour, const PixelClip& clip) = 0;
};

} // namespace platform
