#pragma once
// Splitting text into runs that one font shapes: each character in the first font that has
// it, marks, joiners, selectors and the rest of an emoji sequence with the character they
// belong to, and a new run where the script changes (so Arabic joins and runs right to left
// beside Latin in the same font).

#include "platform/fonts/font_catalog.h"

#include <string_view>
#include <vector>

namespace platform {

struct TextRun {
    size_t start = 0;
    size_t length = 0;
    int font = 0;
};

std::vector<TextRun> SplitRuns(std::u32string_view text, bool bold, FontCatalog& catalog);

} // namespace platform
