#pragma once
// The one-key shortcuts of push buttons: each visible push button of a window gets a letter or
// digit of its caption that no other button of that window has. Word starts are preferred,
// then any other letter of the caption, in the buttons' order.

#include <span>
#include <string>
#include <vector>

namespace platform {

// For each caption, the index of its shortcut character, or -1 when none is left for it.
std::vector<int> ChooseShortcutLetters(std::span<const std::u16string> captions);

// The character folded for comparison (ASCII letters to upper case); 0 when the character
// cannot be a shortcut.
char16_t ShortcutKey(char32_t ch);

} // namespace platform
