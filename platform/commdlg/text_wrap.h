#pragma once
// Wrapping a text into lines of at most a number of terminal cells: at spaces where it can, in
// the middle of a word longer than a line, and always at line breaks.

#include <string>
#include <string_view>
#include <vector>

namespace platform {

std::vector<std::u16string> WrapText(std::u16string_view text, int width);

} // namespace platform
