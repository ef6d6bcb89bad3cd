/*
 * Checks where a text may be split between user-perceived characters. The table writes a text as a
 * list of such characters, Expected joins them and notes where they meet, and one test compares
 * those positions with stepping forward, stepping backward and asking about single positions. The
 * remaining tests cover long runs of regional indicators and positions past the end.
 */
#include "platform/render/grapheme.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace platform {
namespace {

// Each case lists the user-perceived characters of a text; the boundaries are where they meet.
struct Case {
    const char* name;
    std::vector<std::u16string> characters;
};

// Lone surrogates are built from a number, since a literal can't name them as characters. Regional
// indicators pair from the start of their run, so three of them make one flag and one left over. A
// joiner links two pictographs but not a letter and a pictograph.
const Case BreakCases[] = {
    {"plain letters", {u"n", u"a", u"i"}},
    {"combining diaeresis", {u"n", u"a", u"i\u0308"}},
    {"several marks", {u"e\u0301\u0323", u"x"}},
    {"a mark with nothing before it", {u"\u0308", u"a"}},
    {"a mark after a line break stands alone", {u"a", u"\r\n", u"\u0308"}},
    {"CR LF, lone CR and LF", {u"\r\n", u"\r", u"\r\n", u"\n", u"a"}},
    {"controls stand alone", {u"a", u"\t", u"\u0308", u"\x01"}},
    {"surrogate pair", {u"a", u"\U0001F600", u"b"}},
    {"lone surrogates",
     {std::u16string(1, char16_t(0xDC00)), std::u16string(1, char16_t(0xD800)), u"a"}},
    {"emoji with a skin tone", {u"\U0001F44B\U0001F3FD", u"!"}},
    {"family joined by joiners", {u"\U0001F468\u200D\U0001F469\u200D\U0001F467", u"x"}},
    {"joiner after a letter does not join the next pictograph", {u"a\u200D", u"\U0001F600"}},
    {"pictograph, mark, joiner, pictograph", {u"\U0001F3F3\uFE0F\u200D\U0001F308"}},
    {"variation selector", {u"\u2764\uFE0F", u"a"}},
    {"flags pair up", {u"\U0001F1E9\U0001F1EA", u"\U0001F1EB\U0001F1F7", u"\U0001F1EE"}},
    {"an odd indicator after a letter", {u"a", u"\U0001F1E9\U0001F1EA", u"\U0001F1EB"}},
    {"Hangul jamo L V T", {u"\u1100\u1161\u11A8", u"\u1100\u1161", u"a"}},
    {"Hangul syllables and trailing jamo", {u"\uAC00\u11A8", u"\uAC01\u11A8", u"\uAC00"}},
    {"L before a syllable", {u"\u1100\uAC00", u"\u1100"}},
    {"spacing mark", {u"\u0915\u093F", u"\u0915"}},
    {"prepend joins what follows", {u"\u0600\u0661", u"a"}},
    {"keycap", {u"1\uFE0F\u20E3", u"2"}},
};

// The boundaries as the positions where the characters meet, including 0 and the end.
std::vector<size_t> Expected(const Case& c, std::u16string* text) {
    std::vector<size_t> at{0};
    for (const std::u16string& ch : c.characters) {
        *text += ch;
        at.push_back(text->size());
    }
    return at;
}

TEST(Grapheme, BoundariesForwardBackwardAndInPlace) {
    for (const Case& c : BreakCases) {
        std::u16string text;
        const std::vector<size_t> expected = Expected(c, &text);

        std::vector<size_t> forward{0};
        // Each result is both recorded and used as the next start, so the loop ends only if the
        // function moves forward.
        for (size_t i = 0; i < text.size();)
            forward.push_back(i = NextGraphemeBoundary(text, i));
        EXPECT_EQ(forward, expected) << c.name;

        std::vector<size_t> backward{text.size()};
        // Results come from the end to the start and are put in front, which keeps the list in
        // rising order.
        for (size_t i = text.size(); i > 0;)
            backward.insert(backward.begin(), i = PreviousGraphemeBoundary(text, i));
        EXPECT_EQ(backward, expected) << c.name;

        std::vector<size_t> inPlace;
        // The end of the text is asked about too, as it counts as a boundary.
        for (size_t i = 0; i <= text.size(); ++i)
            if (IsGraphemeBoundary(text, i))
                inPlace.push_back(i);
        EXPECT_EQ(inPlace, expected) << c.name;
    }
}

TEST(Grapheme, ALongRunOfIndicatorsPairsFromItsStart) {
    std::u16string text;
    for (int i = 0; i < 7; ++i)
        text += u"\U0001F1E6";
    // Seven indicators: three flags and one left over; each is two code units.
    EXPECT_EQ(NextGraphemeBoundary(text, 4), 8u);
    EXPECT_EQ(PreviousGraphemeBoundary(text, text.size()), 12u);
    EXPECT_EQ(PreviousGraphemeBoundary(text, 12), 8u);
    EXPECT_FALSE(IsGraphemeBoundary(text, 10));
    EXPECT_TRUE(IsGraphemeBoundary(text, 12));
}

TEST(Grapheme, PositionsPastTheEndAreTheEnd) {
    // The position 5 is treated as 2, the size of the text, so the previous boundary is 1.
    EXPECT_EQ(NextGraphemeBoundary(u"ab", 5), 2u);
    EXPECT_EQ(PreviousGraphemeBoundary(u"ab", 5), 1u);
    EXPECT_EQ(NextGraphemeBoundary(u"", 0), 0u);
    EXPECT_EQ(PreviousGraphemeBoundary(u"", 0), 0u);
}

} // namespace
} // namespace platform
