/*
 * Walks the code units once, joining surrogate pairs and folding marks into the previous glyph;
 * the width is summed from the same glyphs, so the two results agree.
 */
#include "platform/render/text_cells.h"

#include "platform/render/char_width.h"

namespace platform {

std::vector<Glyph> TextToGlyphs(std::u16string_view text) {
    std::vector<Glyph> glyphs;
    glyphs.reserve(text.size());
    for (size_t i = 0; i < text.size();) {
        const uint32_t start = static_cast<uint32_t>(i);
        char32_t ch = text[i++];
        if (ch >= 0xD800 && ch <= 0xDBFF && i < text.size() && text[i] >= 0xDC00 &&
            text[i] <= 0xDFFF) {
            // 0xD83D 0xDE00 gives 0x10000 + 0xF400 + 0x200 = 0x1F600.
            ch = 0x10000 + ((ch - 0xD800) << 10) + (text[i] - 0xDC00);
            ++i;
        }
        const int width = CharWidth(ch);
        if (width == 0) {
            if (!glyphs.empty()) {
                // A glyph holds one mark: the first is kept and later ones are dropped without
                // taking a cell.
                if (glyphs.back().mark == 0)
                    glyphs.back().mark = ch;
                continue;
            }
            // A mark with nothing to sit on is shown on a space.
            glyphs.push_back(Glyph{U' ', ch, 1, start});
            continue;
        }
        glyphs.push_back(Glyph{VisibleChar(ch), 0, static_cast<uint8_t>(width), start});
    }
    return glyphs;
}

int TextWidthCells(std::u16string_view text) {
    int width = 0;
    for (const Glyph& g : TextToGlyphs(text))
        width += g.width;
    return width;
}

} // namespace platform
