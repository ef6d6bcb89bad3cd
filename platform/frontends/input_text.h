#pragma once
// Text as it comes in from outside the program, shared by the front ends: UTF-8 read one
// character at a time, and a pasted text cleaned before it reaches the windows.

#include <cstddef>
#include <string>
#include <string_view>

namespace platform {

// The most bytes a paste delivers; the rest of a longer paste is dropped, so that a runaway
// paste cannot exhaust memory.
constexpr size_t MaxPasteBytes = 1 << 20;

// Reads one UTF-8 character at the start of bytes. Returns the bytes used: 0 when the text
// ends inside the character; for an invalid sequence 1 and U+FFFD.
size_t DecodeUtf8(std::string_view bytes, char32_t& ch);

// Cleans a pasted text: invalid UTF-8 becomes U+FFFD, control characters other than tab,
// line feed and carriage return are dropped, and the text is cut at maxBytes on a character
// boundary.
std::string SanitizePaste(std::string_view raw, size_t maxBytes);

} // namespace platform
