/*
 * Turns UTF-16 code units into UTF-8, joining a surrogate pair into one four-byte sequence; two
 * units then use 4 of their 6 bytes of room.
 */
#include "tools/vkc/utf8.h"

namespace {

// Writes one code point of at most U+FFFF.
char* PutBmp(char* out, char32_t c) {
    if (c < 0x80) {
        *out++ = char(c);
    } else if (c < 0x800) {
        *out++ = char(0xC0 | (c >> 6));
        *out++ = char(0x80 | (c & 0x3F));
    } else {
        *out++ = char(0xE0 | (c >> 12));
        *out++ = char(0x80 | ((c >> 6) & 0x3F));
        *out++ = char(0x80 | (c & 0x3F));
    }
    return out;
}

} // namespace

char* EncodeUtf8(const char16_t* text, size_t n, char* out) {
    const char16_t* end = text + n;
    while (text < end) {
        char16_t c = *text++;
        if (c < 0x80) {
            *out++ = char(c);
        } else if (IsHighSurrogate(c) && text < end && IsLowSurrogate(*text)) {
            // D83D DE00 gives 0x10000 + (0x3D << 10) + 0x200 = 0x1F600, written as F0 9F 98 80.
            char32_t cp = 0x10000 + ((char32_t(c) - 0xD800) << 10) + (*text++ - 0xDC00);
            *out++ = char(0xF0 | (cp >> 18));
            *out++ = char(0x80 | ((cp >> 12) & 0x3F));
            *out++ = char(0x80 | ((cp >> 6) & 0x3F));
            *out++ = char(0x80 | (cp & 0x3F));
        } else if (IsHighSurrogate(c) || IsLowSurrogate(c)) {
            // A pair split between two calls ends here twice, once for each half, so callers must
            // keep pairs together.
            out = PutBmp(out, 0xFFFD);
        } else {
            out = PutBmp(out, c);
        }
    }
    return out;
}
