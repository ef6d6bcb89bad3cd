#pragma once
// How many terminal cells a character takes, without any locale: 0 for combining marks and
// other zero-width characters, 2 for East Asian wide characters and emoji, 1 otherwise.
// Also the placeholders that stand for control characters, which never reach a terminal.

namespace platform {

int CharWidth(char32_t ch);

// C0 controls, DEL and C1 controls, and values that are no Unicode scalar value.
bool IsControlOrInvalid(char32_t ch);

// A visible stand-in for a character that must not be sent to a terminal: the control picture
// for C0 and DEL, the replacement character for the rest. Other characters come back as they are.
char32_t VisibleChar(char32_t ch);

} // namespace platform
