/*
 * Measures and draws text from cached shaping results and cached glyph bitmaps. Measure and Draw
 * both go through Shaped, which runs the shaper only when the text, size and weight are not yet
 * known; Draw then fetches each placed glyph's bitmap and blits it. The face, glyph and shaped
 * text caches depend on one another and are emptied together. Init has to succeed before any other
 * call, which MakeFontEngine sees to.
 */
#include "platform/fonts/font_engine.h"

#include "platform/fonts/face_cache.h"
#include "platform/fonts/font_catalog.h"
#include "platform/fonts/glyph_blit.h"
#include "platform/fonts/glyph_cache.h"
#include "platform/fonts/shaped_text_cache.h"
#include "platform/fonts/shaper.h"

#include <algorithm>
#include <cmath>

namespace platform {

namespace {

// Past this many sized faces (a window dragged through many sizes) everything starts again.
constexpr size_t MaxFaces = 48;

// A size FreeType can rasterise in reasonable memory: from 1 to 1024 surface pixels.
double UsableSize(double pixelSize) {
    // NaN and infinity become 1, while 0.4 is raised to 1 and 5000 lowered to 1024.
    return std::isfinite(pixelSize) ? std::clamp(pixelSize, 1.0, 1024.0) : 1.0;
}

class FontEngine : public TextEngine {
public:
    // The order matters: Primary takes the front of a chain, which must not be empty, so Load has
    // to succeed first.
    bool Init() { return catalog_.Load() && faces_.Init() && Primary(11, false); }

    FontMetrics Metrics(const FontSpec& font) override {
        const SizedFace* face = Primary(font.pixelSize, font.bold);
        return face ? face->Metrics() : FontMetrics{};
    }

    double Measure(std::u32string_view text, const FontSpec& font) override {
        // No surface scale is applied here. On a surface of scale 2, Draw shapes a 12 pixel font
        // at 24, which is a separate cache entry.
        return Shaped(text, font.pixelSize, font.bold).advance;
    }

    void Draw(PixelSurface& surface, double x, double baseline, std::u32string_view text,
              const FontSpec& font, Rgb colour, const PixelClip& clip) override {
        const double scale = surface.Scale();
        // The reference stays good through the loop, because fetching glyphs never touches the
        // shaped texts.
        const ShapedText& shaped = Shaped(text, font.pixelSize * scale, font.bold);
        const double startX = x * scale, baseY = baseline * scale;
        Rect touched;
        for (const PlacedGlyph& placed : shaped.glyphs) {
            const GlyphBitmap& glyph = glyphs_.Get(*placed.face, placed.glyph);
            if (glyph.width == 0)
                continue;
            // Each glyph is rounded from the exact pen position, so errors do not add up along the
            // line: 10.4 + 7.3 gives 18 before the bitmap's own offset.
            const int gx = static_cast<int>(std::lround(startX + placed.x)) + glyph.left;
            const int gy = static_cast<int>(std::lround(baseY + placed.y)) + glyph.top;
            BlitGlyph(surface, glyph, gx, gy, colour, clip, touched);
        }
        if (!touched.Empty())
            surface.AddDamage(touched);
    }

private:
    const SizedFace* Primary(double pixelSize, bool bold) {
        return faces_.Get(catalog_, catalog_.Primary(bold), UsableSize(pixelSize));
    }

    const ShapedText& Shaped(std::u32string_view text, double size, bool bold) {
        const double pixelSize = UsableSize(size);
        // Checked before the lookup, so the text returned never points at faces this call has just
        // dropped.
        if (faces_.Size() > MaxFaces) {
            // Shaped texts and glyphs point at the faces.
            shapedTexts_.Clear();
            glyphs_.Clear();
            faces_.Clear();
        }
        if (const ShapedText* known = shapedTexts_.Find(text, pixelSize, bold))
            return *known;
        return shapedTexts_.Add(text, pixelSize, bold, shaper_.Shape(text, pixelSize, bold));
    }

    FontCatalog catalog_;
    FaceCache faces_;
    GlyphCache glyphs_;
    ShapedTextCache shapedTexts_;
    // Holds references to the catalog and the face cache, so it is declared after both.
    Shaper shaper_{catalog_, faces_};
};

} // namespace

std::unique_ptr<TextEngine> MakeFontEngine() {
    auto engine = std::make_unique<FontEngine>();
    if (!engine->Init())
        return nullptr;
    return engine;
}

} // namespace platform
