#pragma once
// Conversion between the UTF-16 of the program and the UTF-8 of the terminal, the file system
// and the command-line tool. Nothing is ever dropped silently: a lone surrogate becomes U+FFFD
// in UTF-8, and each invalid UTF-8 sequence (cut short, overlong, a surrogate, beyond U+10FFFF
// or a stray byte) becomes one U+FFFD per maximal invalid part.

#include <string>
#include <string_view>

namespace platform {

void AppendUtf8(std::string& out, std::u16string_view text);
// One character; a value that is no Unicode scalar value (a surrogate, beyond U+10FFFF)
// becomes U+FFFD.
void AppendUtf8(std::string& out, char32_t ch);
void AppendUtf16(std::u16string& out, std::string_view text);
// Writes the UTF-16 form of text at units, which has room for text.size() + 16 units (a text
// never has more units than bytes; the rest is for whole-block stores), and returns the
// number of units written.
size_t DecodeUtf8(std::string_view text, char16_t* units);
// The same for a text that is followed by at least DecodeReadAhead readable bytes, which it
// may look at (never decode), into room for text.size() + 32 units: a short text goes as one
// block, with no byte-by-byte tail.
constexpr size_t DecodeReadAhead = 31;
size_t DecodeUtf8ReadingAhead(std::string_view text, char16_t* units);
// The same; mayBeInvalid false says that text is valid UTF-8 (each part of it was checked a
// block at a time), so that the units need no look for U+FFFD. True only where a part went
// byte by byte (an invalid sequence, a letter of four bytes, the odd end of a block).
size_t DecodeUtf8ReadingAhead(std::string_view text, char16_t* units, bool& mayBeInvalid);

std::string ToUtf8(std::u16string_view text);
std::u16string ToUtf16(std::string_view text);

// The number of bytes of text before its first invalid sequence (all of them when it is valid).
size_t ValidUtf8Length(std::string_view text);

// none (null) is an empty text.
std::string ToUtf8(const char16_t* text);

// The number of code units before the terminating NUL of text (not none), found many units at
// a time.
size_t UnitCount(const char16_t* text);

} // namespace platform
