#pragma once
// Text for a terminal to show, not to obey: characters that would act on the terminal (control
// characters, which can set its title or clear it, and the bidirectional and format characters
// that reorder or hide what follows) are written as escapes.

#include <string>
#include <string_view>

#include "tools/vkc/out_buffer.h"

// Appends UTF-8 text to out with tabs and line feeds as they are, every other C0 control
// character and DEL as \xHH, a C1 control character or one of U+00AD, U+061C, U+200B, U+200E,
// U+200F, U+2028-U+202E, U+2060-U+2064, U+2066-U+206F, U+FEFF and U+FFF9-U+FFFB as \uHHHH, a
// tag character (U+E0000-U+E007F) as \UHHHHHHHH, and a backslash as \\, so that no escape can
// be mistaken for text.
void WriteVisible(std::string_view text, OutBuffer& out);

// The same, as a string: for messages that quote what the user or a file gave.
std::string VisibleText(std::string_view text);
