#pragma once
// Drawing into a front end's pixel surface (platform-internal): units are the device's pixels,
// a text row is LineHeightPixels tall, text is shaped and rasterised by the text engine at the
// surface's scale.

#include "platform/gdi/draw_target.h"
#include "platform/render/pixel_surface.h"
#include "platform/render/text_engine.h"

#include <unordered_map>

namespace platform {

class PixelTarget : public DrawTarget {
public:
    // engine may be null: text then takes its room but draws nothing.
    PixelTarget(PixelSurface& surface, TextEngine* engine) : surface_(surface), engine_(engine) {}

    const ScreenLayout& Layout() const override { return layout_; }
    void Fill(const Rect& units, Rgb colour, const UnitClip& clip) override;
    void Frame(const Rect& units, Rgb colour, const UnitClip& clip) override;
    void Measure(std::vector<Glyph>& glyphs, uint8_t attributes) override;
    int CharWidth(char32_t ch) override;
    int Text(int x, int y, int limit, const std::vector<Glyph>& glyphs, size_t first, size_t last,
             long underline, const TextLook& look, const UnitClip& clip) override;
    void PlaceCaret(bool visible, int x, int y) override;

    PixelSurface& Surface() { return surface_; }

private:
    int GlyphWidth(char32_t ch, char32_t mark, bool bold);
    // Fills device pixels [left, right) x [top, bottom) where the clip allows.
    void FillDevice(int left, int top, int right, int bottom, Rgb colour, const UnitClip& clip);
    void DrawBoxLine(char32_t ch, int x, int y, int width, Rgb colour, const UnitClip& clip);

    PixelSurface& surface_;
    TextEngine* engine_;
    ScreenLayout layout_{ScreenKind::Pixels};
    std::unordered_map<uint64_t, int> widths_; // (character, mark, bold) -> pixels
};

// The templates' font at the device's size: the layout was made for a narrow 8-point face, so
// the desktop's sans is set at 9 pixels to keep every label whole.
constexpr float UiFontPixels = 9.0f;

} // namespace platform
