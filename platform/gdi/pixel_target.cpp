/*
 * Paints solid shapes, box characters and shaped text into a pixel surface, working in the
 * layout's device pixels and scaling to surface pixels as the last step. Solid shapes all end in
 * FillDevice, which applies the clip mask and records damage. Text relies on glyph widths set
 * beforehand by Measure, whose results are cached. The caret is only recorded on the surface, not
 * painted.
 */
#include "platform/gdi/pixel_target.h"

#include "platform/render/text_direction.h"

#include <algorithm>
#include <cmath>
#include <string>

namespace platform {
namespace {

// The range is Unicode's Box Drawing block. Characters in it bypass the font, both when measured
// and when drawn.
bool IsBoxLine(char32_t ch) {
    return ch >= 0x2500 && ch <= 0x257F;
}

FontSpec Font(bool bold) {
    return FontSpec{UiFontPixels, bold};
}

} // namespace

void PixelTarget::FillDevice(int left, int top, int right, int bottom, Rgb colour,
                             const UnitClip& clip) {
    // Clamping first lets callers pass shapes that hang over an edge; empty and inverted ones end
    // at the test below.
    left = std::max(left, 0);
    top = std::max(top, 0);
    right = std::min(right, layout_.Width());
    bottom = std::min(bottom, layout_.Height());
    if (left >= right || top >= bottom)
        return;
    const uint32_t packed = PackRgb(colour);
    for (int y = top; y < bottom; ++y) {
        // Both edges are converted, rather than a height being scaled, so neighbouring rows meet
        // without gap or overlap.
        const int sy0 = surface_.ToSurface(y),
                  sy1 = std::min(surface_.ToSurface(y + 1), surface_.Height());
        int x = left;
        while (x < right) {
            // One run of allowed device pixels becomes one span of surface pixels.
            while (x < right && !clip.Allows(x, y))
                ++x;
            const int start = x;
            while (x < right && clip.Allows(x, y))
                ++x;
            // The row ended in a stretch that the clip forbids, so there is no run to paint.
            if (start == x)
                continue;
            const int sx0 = surface_.ToSurface(start);
            const int sx1 = std::min(surface_.ToSurface(x), surface_.Width());
            for (int sy = sy0; sy < sy1; ++sy)
                std::fill(surface_.Row(sy) + sx0, surface_.Row(sy) + sx1, packed);
            // Damage is added for each run, so units held back by the clip are not reported as
            // changed.
            surface_.AddDamage(Rect{sx0, sy0, sx1, sy1});
        }
    }
}

void PixelTarget::Fill(const Rect& units, Rgb colour, const UnitClip& clip) {
    FillDevice(units.left, units.top, units.right, units.bottom, colour, clip);
}

void PixelTarget::Frame(const Rect& r, Rgb colour, const UnitClip& clip) {
    if (r.Width() < 2 || r.Height() < 2)
        return;
    // For left 10, top 5, right 20, bottom 9 the sides are rows 5 and 8 and columns 10 and 19.
    // They overlap at the corners, which does not show in one solid colour.
    FillDevice(r.left, r.top, r.right, r.top + 1, colour, clip);
    FillDevice(r.left, r.bottom - 1, r.right, r.bottom, colour, clip);
    FillDevice(r.left, r.top, r.left + 1, r.bottom, colour, clip);
    FillDevice(r.right - 1, r.top, r.right, r.bottom, colour, clip);
}

int PixelTarget::GlyphWidth(char32_t ch, char32_t mark, bool bold) {
    // Box lines are one pixel, so a border drawn with them keeps to the control's edge.
    if (IsBoxLine(ch))
        return 1;
    // The character fills the upper 32 bits and the weight is bit 0: a bold 'A' without a mark
    // gives 0x4100000001. A mark has at most 21 bits, so shifted by one it stays clear of the
    // character.
    const uint64_t key =
        (static_cast<uint64_t>(ch) << 32) | (static_cast<uint64_t>(mark) << 1) | (bold ? 1 : 0);
    if (auto found = widths_.find(key); found != widths_.end())
        return found->second;
    int width = 0;
    if (engine_) {
        std::u32string text(1, ch);
        if (mark)
            text.push_back(mark);
        // Character and mark are measured together and rounded to whole device pixels, as
        // positions are summed in integers: 6.5 becomes 7.
        width = static_cast<int>(std::lround(engine_->Measure(text, Font(bold))));
    } else {
        width = 6; // a stand-in advance, so layout still works without fonts
    }
    widths_.emplace(key, width);
    return width;
}

void PixelTarget::Measure(std::vector<Glyph>& glyphs, uint8_t attributes) {
    const bool bold = (attributes & AttrBold) != 0;
    // A glyph holds its width in one byte, so larger values stop at 255; 300 would otherwise wrap
    // to 44.
    for (Glyph& g : glyphs)
        g.width = static_cast<uint8_t>(std::min(255, GlyphWidth(g.ch, g.mark, bold)));
}

int PixelTarget::CharWidth(char32_t ch) {
    // A zero-width mark rides on the character before it.
    if (ch == 0x200D || (ch >= 0x0300 && ch <= 0x036F) || (ch >= 0xFE00 && ch <= 0xFE0F))
        return 0;
    return GlyphWidth(ch, 0, false);
}

void PixelTarget::DrawBoxLine(char32_t ch, int x, int y, int width, Rgb colour,
                              const UnitClip& clip) {
    const int h = layout_.RowHeight();
    // In a row 16 high at y = 32 the middle is 40. There '┌' draws row 40 from its middle column
    // to the right edge, and that column from row 40 to 47.
    const int mid = y + h / 2;
    // Which arms the character has: left, right, up, down.
    bool left = false, right = false, up = false, down = false;
    switch (ch) {
    case U'─':
        left = right = true;
        break;
    case U'│':
        up = down = true;
        break;
    case U'┌':
        right = down = true;
        break;
    case U'┐':
        left = down = true;
        break;
    case U'└':
        right = up = true;
        break;
    case U'┘':
        left = up = true;
        break;
    case U'├':
        up = down = right = true;
        break;
    case U'┤':
        up = down = left = true;
        break;
    case U'┬':
        left = right = down = true;
        break;
    case U'┴':
        left = right = up = true;
        break;
    // The remaining box characters, such as double or heavy lines, are drawn as a plain cross.
    default:
        left = right = up = down = true;
        break;
    }
    // A missing left arm starts the bar at the middle and a missing right arm ends it just past
    // the middle, so the centre pixel is included either way.
    if (left || right)
        FillDevice(left ? x : x + width / 2, mid, right ? x + width : x + width / 2 + 1, mid + 1,
                   colour, clip);
    if (up || down)
        FillDevice(x + width / 2, up ? y : mid, x + width / 2 + 1, down ? y + h : mid + 1, colour,
                   clip);
}

int PixelTarget::Text(int x, int y, int limit, const std::vector<Glyph>& glyphs, size_t first,
                      size_t last, long underline, const TextLook& look, const UnitClip& clip) {
    Rgb fg = look.foreground, bg = look.background;
    bool opaque = look.opaque;
    // Reversed text paints its background even in transparent mode; letters in the background
    // colour could otherwise vanish.
    if (look.attributes & AttrReverse) {
        std::swap(fg, bg);
        opaque = true;
    }
    const bool bold = (look.attributes & AttrBold) != 0;
    const int h = layout_.RowHeight();
    const int start = x;
    int end = x;
    // Summed before drawing, as the background must lie under the whole text. Glyphs 7 wide from 0
    // with a limit of 20 add up to 21, which is then cut to 20.
    for (size_t i = first; i < last && end < limit; ++i)
        end += glyphs[i].width;
    end = std::min(end, limit);
    if (opaque)
        FillDevice(start, y, end, y + h, bg, clip);

    // The text as runs between box lines; each run is shaped whole.
    const FontSpec font = Font(bold);
    const FontMetrics metrics = engine_ ? engine_->Metrics(font) : FontMetrics{};
    // Centres the font's height in the row: height 16, ascent 11 and descent 3 put the baseline 1
    // + 11 = 12 below y.
    const double baseline =
        y + std::round((h - metrics.ascent - metrics.descent) / 2 + metrics.ascent);
    // Letter shapes can reach past their advance, so the engine is held to the text's own area as
    // well as to the clip mask.
    const Rect bounds =
        surface_.ToSurface(Rect{std::max(start, 0), std::max(y, 0), std::min(end, layout_.Width()),
                                std::min(y + h, layout_.Height())});
    // The mask is dereferenced even for empty text, so the clip must have one.
    const PixelClip pixelClip{bounds, clip.mask->data(), clip.width, clip.height, surface_.Scale()};
    std::u32string run;
    int runX = x;
    auto flush = [&](int at) {
        if (!run.empty() && engine_) {
            // A right-to-left run shaped narrower than its characters' room (joined letters)
            // ends where its room ends, as it is read from there.
            int drawX = runX;
            if (ReadsRightToLeft(run)) {
                // With runX = 100 and at = 160, a run shaped 52 wide is drawn from 108.
                const auto shaped = static_cast<int>(std::lround(engine_->Measure(run, font)));
                if (shaped < at - runX)
                    drawX = at - shaped;
            }
            engine_->Draw(surface_, drawX, baseline, run, font, fg, pixelClip);
        }
        run.clear();
        runX = at;
    };
    int cx = x;
    for (size_t i = first; i < last && cx < limit; ++i) {
        const Glyph& g = glyphs[i];
        if (IsBoxLine(g.ch)) {
            flush(cx + g.width);
            DrawBoxLine(g.ch, cx, y, g.width, fg, clip);
        } else {
            if (run.empty())
                runX = cx;
            run.push_back(g.ch);
            if (g.mark)
                run.push_back(g.mark);
        }
        // An underline of -1 matches no glyph. The line is drawn before its run is flushed, so
        // letters reaching below the baseline are painted over it.
        if (static_cast<long>(i) == underline || (look.attributes & AttrUnderline))
            FillDevice(cx, static_cast<int>(baseline) + 1, std::min(cx + g.width, limit),
                       static_cast<int>(baseline) + 2, fg, clip);
        cx += g.width;
    }
    // Draws the run that no box line has ended; plain text would not appear without this.
    flush(cx);
    return end;
}

void PixelTarget::PlaceCaret(bool visible, int x, int y) {
    PixelSurface::Caret caret;
    caret.visible = visible;
    if (visible) {
        caret.x = x;
        caret.y = y;
        caret.height = layout_.RowHeight();
    }
    const PixelSurface::Caret old = surface_.GetCaret();
    // A hidden caret keeps its default position, so hiding it again elsewhere counts as no change
    // and adds no damage.
    if (caret == old)
        return;
    // The old caret was read before this, as its place needs damage too. A caret at x = 50 marks
    // columns 49 to 51.
    surface_.SetCaret(caret);
    // The front end draws the caret over the picture: where it was and is need showing again.
    for (const PixelSurface::Caret& c : {old, caret})
        if (c.visible)
            surface_.AddDamage(surface_.ToSurface(Rect{c.x - 1, c.y, c.x + 2, c.y + c.height}));
}

} // namespace platform
