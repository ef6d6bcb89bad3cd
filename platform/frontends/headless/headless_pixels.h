#pragma once
// A headless front end that shows pixels: the same script of input as the headless front end,
// with the screen drawn into a surface in memory at the given scale. Taps are device pixels.
// For tests and benchmarks of the pixel drawing without a display.

#include "platform/frontends/headless/headless_frontend.h"

namespace platform {

class HeadlessPixelFrontend : public HeadlessFrontend {
public:
    // engine may be null (text takes room but draws nothing); it must outlive the front end.
    explicit HeadlessPixelFrontend(TextEngine* engine, double scale = 2.0);

    PixelSurface* Surface() override { return &surface_; }
    TextEngine* Text() override { return engine_; }
    void FlushPixels(PixelSurface& surface) override;

    const PixelSurface& Pixels() const { return surface_; }
    // The colour of a device pixel (its top-left surface pixel).
    Rgb DevicePixel(int x, int y) const;

private:
    PixelSurface surface_;
    TextEngine* engine_;
    CellGrid unused_{1, 1};
};

// Writes the surface as a binary PPM picture (for test artefacts); false when it cannot.
bool WritePpm(const PixelSurface& surface, const std::string& path);

// A text engine without fonts, for tests: every character is a box of ink 6 device pixels
// wide (2 for a combining mark: none) and 8 tall, standing on the baseline, in the colour.
class BoxTextEngine : public TextEngine {
public:
    FontMetrics Metrics(const FontSpec& font) override;
    double Measure(std::u32string_view text, const FontSpec& font) override;
    void Draw(PixelSurface& surface, double x, double baseline, std::u32string_view text,
              const FontSpec& font, Rgb colour, const PixelClip& clip) override;
};

} // namespace platform
