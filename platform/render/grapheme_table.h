#pragma once
// The grapheme-break class of every code point, as runs: each entry is the first code point of
// a run (shifted left by 4) and the class that holds up to the next entry's first code point.

#include <cstddef>
#include <cstdint>

namespace platform::grapheme {

enum class GraphemeClass : uint8_t {
    Other,
    Control,
    Extend,
    Zwj,
    RegionalIndicator,
    Prepend,
    SpacingMark,
    L, // Hangul leading consonant
    V, // Hangul vowel
    T, // Hangul trailing consonant
    Pictographic,
    // Not in the table: told apart in code.
    CR,
    LF,
    LV,
    LVT,
};

constexpr uint32_t Run(uint32_t first, GraphemeClass cls) {
    return first << 4 | static_cast<uint32_t>(cls);
}

extern const uint32_t RunTable[];
extern const size_t RunCount;

} // namespace platform::grapheme
