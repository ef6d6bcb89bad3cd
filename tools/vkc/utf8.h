#pragma once
// UTF-8 straight into an output buffer, for the writers of dump and export. Decoding and
// whole-string conversion come from platform/system/utf.h.

#include <cstddef>
#include <cstdint>

// Encodes n code units at out, which must have room for 3 * n bytes; a lone surrogate becomes
// U+FFFD. Returns the end of what was written.
char* EncodeUtf8(const char16_t* text, size_t n, char* out);

// The same for n little-endian units at any address, as a course file stores them, with at
// least EncodeStoredReadAhead readable bytes behind them; may write up to EncodeStoredSlack
// bytes past the end it returns. The ways: Plain a unit at a time; Sse2 eight at a time while
// they are ASCII, each other letter's bytes written without a branch on its width; Shuffled
// eight letters at a time of any width (SSSE3, found at run time); Wide sixteen (AVX2, found at
// run time). All write the same bytes.
enum class Utf8Way { Plain, Sse2, Shuffled, Wide };
bool Utf8WayAvailable(Utf8Way way);
char* EncodeStoredUtf8On(Utf8Way way, const uint8_t* units, size_t n, char* out);
// The best way available.
char* EncodeStoredUtf8(const uint8_t* units, size_t n, char* out);
constexpr size_t EncodeStoredReadAhead = 32;
constexpr size_t EncodeStoredSlack = 32;

inline bool IsHighSurrogate(char16_t c) {
    return c >= 0xD800 && c <= 0xDBFF;
}
inline bool IsLowSurrogate(char16_t c) {
    return c >= 0xDC00 && c <= 0xDFFF;
}
