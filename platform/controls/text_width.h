#pragma once
// How many terminal cells one character takes, and stepping through UTF-16 text by whole
// characters. A surrogate pair is one character; a lone surrogate counts as one character too,
// so damaged text never stops the walk.

#include <cstddef>
#include <string_view>

namespace platform {

// 2 for East Asian wide and full-width characters and for emoji shown as pictures, else 1.
// Control characters take one cell: they are drawn as placeholders.
int CellWidth(char32_t ch);

using WidthFunction = int (*)(char32_t);

// The character that starts at index (a pair gives its scalar value) and the index after it.
char32_t DecodeAt(std::u16string_view text, size_t index, size_t* next);

// Appends the UTF-16 form of ch (one unit, or a surrogate pair above U+FFFF).
void AppendUtf16(std::u16string& out, char32_t ch);

inline bool IsHighSurrogate(char16_t unit) {
    return unit >= 0xD800 && unit <= 0xDBFF;
}
inline bool IsLowSurrogate(char16_t unit) {
    return unit >= 0xDC00 && unit <= 0xDFFF;
}

} // namespace platform
