#pragma once
// File names as the user sees them: comparing without regard to letter case, matching the
// patterns of a file filter ("*.vkc"), and reading a filter text.

#include <string>
#include <string_view>
#include <vector>

namespace platform {

// The lower-case form of a code unit for the scripts whose case is simple (Latin, Greek,
// Cyrillic); other code units stay as they are.
char16_t FoldCase(char16_t c);

// Negative, 0 or positive as a sorts before, with or after b, letter case ignored.
int CompareNoCase(std::u16string_view a, std::u16string_view b);

// True when name matches one of the patterns, separated by ';' ("*.vkc;*.txt"). A pattern
// uses '*' for any run and '?' for any one code unit, letter case ignored; "*.*" matches every
// name, with or without a dot.
bool MatchesPattern(std::u16string_view name, std::u16string_view patterns);

struct FilterPair {
    std::u16string description;
    std::u16string pattern;
};

// Longest filter text read, in code units, when no double NUL ends it sooner.
constexpr size_t MaxFilterLength = 4096;

// Reads a filter text: description and pattern pairs, each NUL-terminated, after the last one
// one more NUL ("Course Files\0*.vkc\0\0"). A description without a pattern ends the list.
std::vector<FilterPair> ParseFilter(const char16_t* filter);

} // namespace platform
