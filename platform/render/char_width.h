#pragma once
// How many terminal cells a character takes, without any locale: 0 for combining marks and
// other zero-width characters, 2 for East Asian wide characters and emoji, 1 otherwise.
// Also the placeholders that stand for control characters, which never reach a terminal.

#include "platform/render/hidden_chars.h"

namespace platform {

int CharWidth(char32_t ch);

} // namespace platform
