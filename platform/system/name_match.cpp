/*
 * Compares and matches names one UTF-16 code unit at a time, using FoldCase on both sides so that
 * letter case does not count. MatchesPattern splits a list at ';' and tries each piece with
 * MatchOne. ParseFilter stands apart: it splits a filter text into pairs whose patterns
 * MatchesPattern can take.
 */
#include "platform/system/name_match.h"

#include <algorithm>

namespace platform {

char16_t FoldCase(char16_t c) {
    // 0xD7 is the multiplication sign, which has no case.
    if ((c >= u'A' && c <= u'Z') || (c >= 0xC0 && c <= 0xDE && c != 0xD7))
        return static_cast<char16_t>(c + 0x20); // ASCII and Latin-1
    if (c == 0x178)
        return 0xFF;
    if (c >= 0x100 && c <= 0x17F && c != 0x130 && c != 0x131 && c != 0x138 && c != 0x149 &&
        c != 0x17F) {
        // Latin Extended-A pairs upper/lower on even/odd, shifted by one in 0x139..0x148 and
        // 0x179..0x17E.
        const bool shifted = (c >= 0x139 && c <= 0x148) || (c >= 0x179 && c <= 0x17E);
        // 0x139 is odd and shifted, so it folds to 0x13A; 0x100 is even and unshifted, so it folds
        // to 0x101.
        const bool upper = shifted ? (c % 2 == 1) : (c % 2 == 0);
        return upper ? static_cast<char16_t>(c + 1) : c;
    }
    if (c >= 0x391 && c <= 0x3AB && c != 0x3A2)
        return static_cast<char16_t>(c + 0x20); // Greek
    // Greek capitals with tonos
    switch (c) {
    case 0x386:
        return 0x3AC;
    case 0x388:
    case 0x389:
    case 0x38A:
        return static_cast<char16_t>(c + 0x25);
    case 0x38C:
        return 0x3CC;
    case 0x38E:
    case 0x38F:
        return static_cast<char16_t>(c + 0x3F);
    default:
        break;
    }
    if (c >= 0x410 && c <= 0x42F)
        return static_cast<char16_t>(c + 0x20); // Cyrillic
    if (c >= 0x400 && c <= 0x40F)
        return static_cast<char16_t>(c + 0x50);
    return c;
}

int CompareNoCase(std::u16string_view a, std::u16string_view b) {
    const size_t common = std::min(a.size(), b.size());
    for (size_t i = 0; i < common; ++i) {
        const char16_t x = FoldCase(a[i]);
        const char16_t y = FoldCase(b[i]);
        if (x != y)
            return x < y ? -1 : 1;
    }
    if (a.size() == b.size())
        return 0;
    // With an equal common part the shorter sorts first, "ab" before "abc".
    return a.size() < b.size() ? -1 : 1;
}

namespace {

// Glob matching with backtracking to the last '*': linear in practice, never recursive.
bool MatchOne(std::u16string_view name, std::u16string_view pattern) {
    if (pattern == u"*.*")
        return true;
    size_t n = 0;
    size_t p = 0;
    size_t starP = std::u16string_view::npos;
    size_t starN = 0;
    while (n < name.size()) {
        if (p < pattern.size() &&
            (pattern[p] == u'?' ||
             (pattern[p] != u'*' && FoldCase(pattern[p]) == FoldCase(name[n])))) {
            ++n;
            ++p;
        } else if (p < pattern.size() && pattern[p] == u'*') {
            // The star matches nothing at first; both positions are remembered for a retry.
            starP = p++;
            starN = n;
        } else if (starP != std::u16string_view::npos) {
            // On a mismatch the last star swallows one more unit. For "abcb" and "*b", the first b
            // matches but leaves c over, so the star grows until it covers "abc".
            p = starP + 1;
            n = ++starN;
        } else {
            return false;
        }
    }
    // Stars left at the end match an empty run; anything else left means no match.
    while (p < pattern.size() && pattern[p] == u'*')
        ++p;
    return p == pattern.size();
}

} // namespace

bool MatchesPattern(std::u16string_view name, std::u16string_view patterns) {
    while (true) {
        const size_t end = patterns.find(u';');
        std::u16string_view one = patterns.substr(0, end);
        while (!one.empty() && one.front() == u' ')
            one.remove_prefix(1);
        while (!one.empty() && one.back() == u' ')
            one.remove_suffix(1);
        // Empty pieces are skipped, so an empty list matches nothing, not even an empty name.
        if (!one.empty() && MatchOne(name, one))
            return true;
        if (end == std::u16string_view::npos)
            return false;
        patterns.remove_prefix(end + 1);
    }
}

std::vector<FilterPair> ParseFilter(const char16_t* filter) {
    std::vector<FilterPair> pairs;
    if (filter == nullptr)
        return pairs;
    size_t at = 0;
    // Reads one NUL-terminated text; false when the limit comes first.
    const auto readText = [&](std::u16string& text) {
        while (at < MaxFilterLength && filter[at] != u'\0')
            text.push_back(filter[at++]);
        // A text whose NUL is not within the first MaxFilterLength units is refused, and its pair
        // is dropped.
        if (at >= MaxFilterLength)
            return false;
        ++at;
        return true;
    };
    // "Course Files\0*.vkc\0\0" moves at to 13, then to 19, where the extra NUL ends the loop.
    while (at < MaxFilterLength && filter[at] != u'\0') {
        FilterPair pair;
        if (!readText(pair.description) || at >= MaxFilterLength || filter[at] == u'\0' ||
            !readText(pair.pattern))
            break;
        pairs.push_back(std::move(pair));
    }
    return pairs;
}

} // namespace platform
