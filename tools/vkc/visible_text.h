#pragma once
// Text for a terminal to show, not to obey: characters that would act on the terminal (control
// characters, which can set its title or clear it, and the bidirectional and format characters
// that reorder or hide what follows) are written as escapes.

#include <string_view>

#include "tools/vkc/out_buffer.h"

// Appends UTF-8 text to out with tabs and line feeds as they are, every other C0 control
// character and DEL as \xHH, a C1 control character or one of U+061C, U+200E, U+200F,
// U+2028-U+202E, U+2066-U+2069 and U+FEFF as \uHHHH, and a backslash as \\, so that no escape
// can be mistaken for text.
void WriteVisible(std::string_view text, OutBuffer& out);
