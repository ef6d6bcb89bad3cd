/*
 * Checks the name rules of the file lists with tables of literal cases: wildcard patterns,
 * comparison without case, and the NUL-separated filter text that pairs a description with a
 * pattern. The functions hold no state between calls, so the cases do not depend on their order.
 */
#include "platform/system/name_match.h"

#include <gtest/gtest.h>

namespace {

using platform::CompareNoCase;
using platform::FilterPair;
using platform::MatchesPattern;
using platform::ParseFilter;

// A star may stand for nothing, a question mark stands for one character, and semicolons separate
// alternatives with spaces around them ignored. "*.*" also takes names without a dot, such as
// README. The row of many a's would be very slow in a matcher that retried every star at every
// position.
TEST(NameMatch, Patterns) {
    const struct {
        std::u16string_view name;
        std::u16string_view patterns;
        bool matches;
    } cases[] = {
        {u"words.vkc", u"*.vkc", true},
        {u"WORDS.VKC", u"*.vkc", true},
        {u"Words.Vkc", u"*.VKC", true},
        {u".vkc", u"*.vkc", true},
        {u"words.vkc.bak", u"*.vkc", false},
        {u"words.vk", u"*.vkc", false},
        {u"words.vkcx", u"*.vkc", false},
        {u"wordsvkc", u"*.vkc", false},
        {u"a.b.vkc", u"*.vkc", true},
        {u"lesson1.txt", u"lesson?.txt", true},
        {u"lesson12.txt", u"lesson?.txt", false},
        {u"notes.txt", u"*.vkc;*.txt", true},
        {u"notes.txt", u"*.vkc; *.txt ", true},
        {u"README", u"*.*", true},
        {u"README", u"*", true},
        {u"aaaaaaaaaaaaaaaaaaaaaab", u"*a*a*a*a*a*c", false},
        {u"\u00c9T\u00c9.vkc", u"\u00e9t\u00e9.*", true},
        {u"\u0421\u041b\u041e\u0412\u0410.vkc", u"\u0441\u043b\u043e\u0432\u0430.vkc", true},
        {u"words.vkc", u"", false},
        {u"words.vkc", u";", false},
    };
    for (const auto& c : cases) {
        // Cutting each unit down to a char serves only the failure message; the comparison uses
        // the full text.
        EXPECT_EQ(MatchesPattern(c.name, c.patterns), c.matches)
            << std::string(c.name.begin(), c.name.end()) << " ~ "
            << std::string(c.patterns.begin(), c.patterns.end());
    }
}

TEST(NameMatch, CompareIgnoresCaseOnly) {
    EXPECT_EQ(CompareNoCase(u"Alpha", u"alpha"), 0);
    EXPECT_LT(CompareNoCase(u"alpha", u"Beta"), 0);
    EXPECT_GT(CompareNoCase(u"beta", u"ALPHA"), 0);
    // Where one text begins the other, the shorter comes first: "abc" before "ABCD".
    EXPECT_LT(CompareNoCase(u"abc", u"ABCD"), 0);
    EXPECT_EQ(CompareNoCase(u"\u0394\u0395\u039b\u03a4\u0391", u"\u03b4\u03b5\u03bb\u03c4\u03b1"),
              0);
    EXPECT_EQ(CompareNoCase(u"\u0141\u00d3D\u0179", u"\u0142\u00f3d\u017a"), 0);
    // These two signs, U+00D7 and U+00F7, lie 0x20 apart just like the letter pairs around them,
    // so folding by adding 0x20 would wrongly make them equal.
    EXPECT_NE(CompareNoCase(u"\u00d7", u"\u00f7"), 0); // multiplication and division signs
}

TEST(NameMatch, ParsesFilterPairs) {
    // The literal's own closing NUL follows the written one, and together they form the double NUL
    // that ends the list.
    const std::vector<FilterPair> pairs =
        ParseFilter(u"Course files (*.vkc)\0*.vkc\0All files\0*.*\0");
    ASSERT_EQ(pairs.size(), 2u);
    EXPECT_EQ(pairs[0].description, u"Course files (*.vkc)");
    EXPECT_EQ(pairs[0].pattern, u"*.vkc");
    EXPECT_EQ(pairs[1].description, u"All files");
    EXPECT_EQ(pairs[1].pattern, u"*.*");

    const std::vector<FilterPair> browser = ParseFilter(u"Course Files\0*.vkc\0");
    ASSERT_EQ(browser.size(), 1u);
    EXPECT_EQ(browser[0].pattern, u"*.vkc");
}

TEST(NameMatch, MalformedFiltersStopSafely) {
    EXPECT_TRUE(ParseFilter(nullptr).empty());
    EXPECT_TRUE(ParseFilter(u"").empty());
    // A description without its pattern ends the list.
    EXPECT_TRUE(ParseFilter(u"Only a description\0").empty());
    // A text with no double NUL is read up to the limit and no further.
    std::vector<char16_t> unterminated(platform::MaxFilterLength, u'x');
    // Puts a NUL at 5, 11, 17 and so on, giving strings of five x's and never two NULs in a row.
    for (size_t i = 5; i < unterminated.size(); i += 6)
        unterminated[i] = u'\0';
    const std::vector<FilterPair> pairs = ParseFilter(unterminated.data());
    // A pair takes two strings of six units, hence 12. A limit of 120 would give 10 pairs, and an
    // incomplete pair at the end is not counted.
    EXPECT_EQ(pairs.size(), platform::MaxFilterLength / 12);
}

} // namespace
