#include "platform/controls/text_width.h"

#include "platform/render/char_width.h"

#include <algorithm>
#include <string>

namespace platform {

// The width table is the renderer's, so that a caret lands where the character is drawn.
// A zero-width mark still gets a cell here: the caret must be able to stand on it.
int CellWidth(char32_t ch) {
    return std::max(1, CharWidth(ch));
}

char32_t DecodeAt(std::u16string_view text, size_t index, size_t* next) {
    char16_t unit = text[index];
    if (IsHighSurrogate(unit) && index + 1 < text.size() && IsLowSurrogate(text[index + 1])) {
        *next = index + 2;
        return 0x10000 + ((static_cast<char32_t>(unit) - 0xD800) << 10) +
               (static_cast<char32_t>(text[index + 1]) - 0xDC00);
    }
    *next = index + 1;
    return unit;
}

void AppendUtf16(std::u16string& out, char32_t ch) {
    if (ch >= 0x10000 && ch <= 0x10FFFF) {
        ch -= 0x10000;
        out.push_back(static_cast<char16_t>(0xD800 + (ch >> 10)));
        out.push_back(static_cast<char16_t>(0xDC00 + (ch & 0x3FF)));
    } else if (ch < 0x10000) {
        out.push_back(static_cast<char16_t>(ch));
    } else {
        out.push_back(u'\uFFFD');
    }
}

} // namespace platform
