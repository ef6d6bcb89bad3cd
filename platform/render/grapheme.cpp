/*
 * Finds the boundaries by classifying the code points on both sides of a position and applying the
 * pair rules in Breaks. Two rules need more context than the pair: joined pictographs and paired
 * regional indicators. IsGraphemeBoundary gathers that context by walking backwards,
 * NextGraphemeBoundary carries it along going forwards, and PreviousGraphemeBoundary steps back
 * until IsGraphemeBoundary agrees.
 */
#include "platform/render/grapheme.h"

#include "platform/render/grapheme_table.h"

#include <algorithm>

namespace platform {
namespace {

using grapheme::GraphemeClass;

constexpr char32_t HangulFirst = 0xAC00;
constexpr char32_t HangulLast = 0xD7A3;
constexpr char32_t HangulTrailingCount = 28;

GraphemeClass ClassOf(char32_t cp) {
    if (cp == U'\r')
        return GraphemeClass::CR;
    if (cp == U'\n')
        return GraphemeClass::LF;
    if (cp >= 0x20 && cp < 0x7F)
        return GraphemeClass::Other; // the common case, without a search
    // Precomposed syllables come in blocks of 28, the first of each without a trailing consonant:
    // 0xAC00 and 0xAC1C are LV, 0xAC01 is LVT.
    if (cp >= HangulFirst && cp <= HangulLast)
        return (cp - HangulFirst) % HangulTrailingCount == 0 ? GraphemeClass::LV
                                                             : GraphemeClass::LVT;
    const uint32_t* end = grapheme::RunTable + grapheme::RunCount;
    // Finds the first run that starts after cp; the entry before it covers cp. This needs the
    // table sorted by first code point.
    const uint32_t* it = std::upper_bound(grapheme::RunTable, end, cp,
                                          [](char32_t v, uint32_t run) { return v < (run >> 4); });
    if (it == grapheme::RunTable)
        return GraphemeClass::Other;
    return static_cast<GraphemeClass>(*std::prev(it) & 0xF);
}

bool IsHigh(char16_t u) {
    return u >= 0xD800 && u <= 0xDBFF;
}
bool IsLow(char16_t u) {
    return u >= 0xDC00 && u <= 0xDFFF;
}

// The code point that starts at index, and where the next one starts.
char32_t At(std::u16string_view text, size_t index, size_t* next) {
    const char16_t u = text[index];
    if (IsHigh(u) && index + 1 < text.size() && IsLow(text[index + 1])) {
        *next = index + 2;
        // The pair D83D DE00 gives 0x10000 + 0xF400 + 0x200 = 0x1F600.
        return 0x10000 + ((static_cast<char32_t>(u) - 0xD800) << 10) + (text[index + 1] - 0xDC00);
    }
    *next = index + 1;
    // A lone surrogate is returned as its own value and takes one unit, so a walk still moves on.
    return u;
}

// The code point that ends at index (> 0), and where it starts.
char32_t Before(std::u16string_view text, size_t index, size_t* start) {
    *start = index - 1;
    if (index >= 2 && IsLow(text[index - 1]) && IsHigh(text[index - 2]))
        *start = index - 2;
    size_t next = 0;
    return At(text, *start, &next);
}

bool IsBreakClass(GraphemeClass c) {
    return c == GraphemeClass::Control || c == GraphemeClass::CR || c == GraphemeClass::LF;
}

// Whether characters of the classes before and after break apart. pictographicJoiner: the
// text before ends in a pictograph, any extending marks and a joiner. oddIndicators: an odd
// number of regional indicators ends the text before.
bool Breaks(GraphemeClass before, GraphemeClass after, bool pictographicJoiner,
            bool oddIndicators) {
    using enum GraphemeClass;
    // Must come before the next test, which would split CR LF because both are break classes.
    if (before == CR && after == LF)
        return false;
    // Must come before the Extend rule, so that a mark after a control character stands alone.
    if (IsBreakClass(before) || IsBreakClass(after))
        return true;
    if (before == L && (after == L || after == V || after == LV || after == LVT))
        return false;
    if ((before == LV || before == V) && (after == V || after == T))
        return false;
    if ((before == LVT || before == T) && after == T)
        return false;
    if (after == Extend || after == Zwj || after == SpacingMark)
        return false;
    if (before == Prepend)
        return false;
    if (before == Zwj && after == Pictographic && pictographicJoiner)
        return false;
    // Indicators pair up from the start of their run: with four in a row, two precede the third,
    // the count is even and the text breaks there.
    if (before == RegionalIndicator && after == RegionalIndicator)
        return !oddIndicators;
    return true;
}

} // namespace

bool IsGraphemeBoundary(std::u16string_view text, size_t index) {
    if (index == 0 || index >= text.size())
        return true;
    if (IsLow(text[index]) && IsHigh(text[index - 1]))
        return false; // inside a surrogate pair
    size_t next = 0;
    const GraphemeClass after = ClassOf(At(text, index, &next));
    size_t start = 0;
    const GraphemeClass before = ClassOf(Before(text, index, &start));
    bool pictographicJoiner = false;
    if (before == GraphemeClass::Zwj && after == GraphemeClass::Pictographic) {
        // A pictograph, then any extending marks, then this joiner.
        GraphemeClass c = GraphemeClass::Extend;
        // Starting c as Extend lets the loop take its first step. If the text begins with the
        // joiner or with marks alone, c stays Extend and there is no pictograph.
        while (start > 0 && c == GraphemeClass::Extend)
            c = ClassOf(Before(text, start, &start));
        pictographicJoiner = c == GraphemeClass::Pictographic;
    }
    bool oddIndicators = false;
    if (before == GraphemeClass::RegionalIndicator && after == GraphemeClass::RegionalIndicator) {
        // The indicator just before index is the first one counted; each earlier one flips the
        // parity.
        oddIndicators = true;
        while (start > 0 &&
               ClassOf(Before(text, start, &start)) == GraphemeClass::RegionalIndicator)
            oddIndicators = !oddIndicators;
    }
    return Breaks(before, after, pictographicJoiner, oddIndicators);
}

size_t NextGraphemeBoundary(std::u16string_view text, size_t index) {
    if (index >= text.size())
        return text.size();
    // From a boundary, the state that the rules need starts afresh: no joined pictograph or
    // run of indicators reaches across it.
    size_t at = 0;
    GraphemeClass before = ClassOf(At(text, index, &at));
    bool pictographic = before == GraphemeClass::Pictographic; // pictograph, then marks
    bool pictographicJoiner = false;
    int indicators = before == GraphemeClass::RegionalIndicator ? 1 : 0;
    while (at < text.size()) {
        size_t next = 0;
        const GraphemeClass after = ClassOf(At(text, at, &next));
        if (Breaks(before, after, pictographicJoiner, indicators % 2 == 1))
            break;
        // Uses the old value of pictographic, so it must come before the update below: the joiner
        // itself clears that flag, and the pictograph after it would then be split off.
        pictographicJoiner = pictographic && after == GraphemeClass::Zwj;
        pictographic = after == GraphemeClass::Pictographic ||
                       (pictographic && after == GraphemeClass::Extend);
        // Any other class ends the run, so the next indicator starts a new pair.
        indicators = after == GraphemeClass::RegionalIndicator ? indicators + 1 : 0;
        before = after;
        at = next;
    }
    return at;
}

size_t PreviousGraphemeBoundary(std::u16string_view text, size_t index) {
    index = std::min(index, text.size());
    // Steps back one code point before testing, so an index that is already a boundary still moves
    // to the one before it.
    while (index > 0) {
        size_t start = 0;
        Before(text, index, &start);
        index = start;
        if (IsGraphemeBoundary(text, index))
            break;
    }
    return index;
}

} // namespace platform
