#pragma once
// UTF-8 straight into an output buffer, for the writers of dump and export. Decoding and
// whole-string conversion come from platform/system/utf.h.

#include <cstddef>

// Encodes n code units at out, which must have room for 3 * n bytes; a lone surrogate becomes
// U+FFFD. Returns the end of what was written.
char* EncodeUtf8(const char16_t* text, size_t n, char* out);

inline bool IsHighSurrogate(char16_t c) {
    return c >= 0xD800 && c <= 0xDBFF;
}
inline bool IsLowSurrogate(char16_t c) {
    return c >= 0xDC00 && c <= 0xDFFF;
}
