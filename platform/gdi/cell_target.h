/*
 * Adapts the shared drawing interface to a character grid that it refers to but does not own, so
 * the grid must outlive it.
 */
#pragma once
// Drawing into the terminal's cell grid (platform-internal).

#include "platform/gdi/draw_target.h"

namespace platform {

class CellTarget : public DrawTarget {
public:
    explicit CellTarget(CellGrid& grid) : grid_(grid) {}

    const ScreenLayout& Layout() const override { return layout_; }
    void Fill(const Rect& units, Rgb colour, const UnitClip& clip) override;
    void Frame(const Rect& units, Rgb colour, const UnitClip& clip) override;
    void Measure(std::vector<Glyph>&, uint8_t) override {} // glyphs come with cell widths
    int CharWidth(char32_t ch) override;
    int Text(int x, int y, int limit, const std::vector<Glyph>& glyphs, size_t first, size_t last,
             long underline, const TextLook& look, const UnitClip& clip) override;
    void PlaceCaret(bool visible, int x, int y) override;

private:
    // Tests no clip itself, so a caller has to ask clip.Allows for the cell first.
    void Put(int x, int y, char32_t ch, char32_t mark, Rgb fg, Rgb bg, uint8_t attrs);

    CellGrid& grid_;
    ScreenLayout layout_{ScreenKind::Cells};
};

} // namespace platform
