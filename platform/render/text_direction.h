#pragma once
// The direction a paragraph reads in, for placing its rows: from its first strong character,
// as a paragraph without an explicit direction is laid out.

#include <string_view>

namespace platform {

// Whether the text's first strong character belongs to a script written right to left
// (Hebrew, Arabic, Syriac, Thaana, N'Ko and the others of those blocks, their presentation
// forms). Digits, spaces, punctuation, symbols, emoji and combining marks decide nothing; a
// text without a strong character reads left to right.
bool ReadsRightToLeft(std::u16string_view text);
bool ReadsRightToLeft(std::u32string_view text);

} // namespace platform
