#pragma once
// UTF-16 text as the glyphs that cells show: a surrogate pair is one character, a lone
// surrogate or a control character becomes a visible placeholder, and a zero-width mark rides
// on the glyph before it.

#include <cstdint>
#include <string_view>
#include <vector>

namespace platform {

struct Glyph {
    char32_t ch = U' ';
    char32_t mark = 0;
    uint8_t width = 1;   // 1 or 2 cells
    uint32_t source = 0; // index of the glyph's first code unit in the text
};

std::vector<Glyph> TextToGlyphs(std::u16string_view text);

// Cells the text takes on one line.
int TextWidthCells(std::u16string_view text);

} // namespace platform
