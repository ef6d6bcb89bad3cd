/*
 * Checks how NextToken cuts a text at a delimiter, both through the overload without a size and
 * through the one that is told the buffer's capacity. Tokens calls it until it returns false and
 * collects each token while the cursor, which the calls move, runs through the text. The two case
 * tables go through this helper; the other tests call NextToken directly so that they can look at
 * the raw buffer and cursor afterwards.
 */
#include "editing/next_token.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <iterator>
#include <string>
#include <vector>

namespace {

// Every token of the text, as the unbounded and the bounded call cut it.
std::vector<std::u16string> Tokens(const std::u16string& text, char16_t delimiter,
                                   size_t capacity = 0) {
    std::vector<std::u16string> tokens;
    // The '#' filling exposes a missing terminator: the token would come back with '#' characters
    // behind it.
    std::u16string out(text.size() + 8, u'#');
    const char16_t* cursor = text.c_str();
    // Capacity 0 selects the overload that takes no size.
    while (capacity == 0 ? NextToken(out.data(), cursor, delimiter)
                         : NextToken(out.data(), capacity, cursor, delimiter)) {
        tokens.emplace_back(out.c_str());
        EXPECT_LE(cursor, text.c_str() + text.size()) << "cursor left the text";
    }
    EXPECT_EQ(cursor, text.c_str() + text.size()) << "cursor does not end on the NUL";
    return tokens;
}

struct TokenCase {
    const char* name;
    std::u16string text;
    char16_t delimiter;
    std::vector<std::u16string> tokens;
};

TEST(NextToken, CutsAtEachDelimiter) {
    const TokenCase cases[] = {
        {"empty text gives nothing", u"", u'|', {}},
        {"no delimiter gives the whole text", u"Dog", u'|', {u"Dog"}},
        {"two sides", u"Dog|Der Hund", u'|', {u"Dog", u"Der Hund"}},
        {"delimiter first gives an empty token", u"|x", u'|', {u"", u"x"}},
        {"two delimiters in a row", u"a||b", u'|', {u"a", u"", u"b"}},
        {"trailing delimiter gives no empty token", u"a|", u'|', {u"a"}},
        {"lone delimiter", u"|", u'|', {u""}},
        {"lines keep their carriage returns", u"a\r\nb\r\n", u'\n', {u"a\r", u"b\r"}},
        {"empty lines", u"\n\nx", u'\n', {u"", u"", u"x"}},
        {"NUL as delimiter never passes the end", u"abc", u'\0', {u"abc"}},
    };
    for (const TokenCase& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(Tokens(c.text, c.delimiter), c.tokens);
    }
}

TEST(NextToken, AtTheEndLeavesOutAndCursorAlone) {
    const char16_t text[] = u"";
    const char16_t* cursor = text;
    char16_t out[4] = {u'k', u'e', u'p', 0};
    // False means that nothing was written, so the buffer still holds its old text and not an
    // empty token.
    EXPECT_FALSE(NextToken(out, cursor, u'|'));
    EXPECT_FALSE(NextToken(out, 4, cursor, u'|'));
    EXPECT_EQ(cursor, text);
    EXPECT_EQ(std::u16string(out), u"kep");
}

// A capacity of 4 leaves room for 3 characters and the NUL: "ab|cdefg" gives "ab" and "cde", and
// "fg" is dropped, not returned as a further token.
TEST(NextToken, BoundedCallCutsLongTokensAndSkipsTheirRest) {
    const TokenCase cases[] = {
        {"fits exactly", u"abc|de", u'|', {u"abc", u"de"}},
        {"cut to capacity - 1", u"abcdef|gh", u'|', {u"abc", u"gh"}},
        {"cut last token", u"ab|cdefg", u'|', {u"ab", u"cde"}},
        {"cut without delimiter", u"abcdefgh", u'|', {u"abc"}},
    };
    for (const TokenCase& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(Tokens(c.text, c.delimiter, 4), c.tokens);
    }
}

TEST(NextToken, BoundedCallWritesNothingPastTheBuffer) {
    const std::u16string text(50, u'x');
    char16_t buffer[12];
    std::fill(std::begin(buffer), std::end(buffer), u'#');
    const char16_t* cursor = text.c_str();
    // Only 8 of the 12 places are offered: indexes 0 to 6 take x, index 7 takes the NUL, and 8 to
    // 11 must keep '#'.
    ASSERT_TRUE(NextToken(buffer, 8, cursor, u'|'));
    EXPECT_EQ(std::u16string(buffer), std::u16string(7, u'x'));
    for (int i = 8; i < 12; ++i)
        EXPECT_EQ(buffer[i], u'#') << "written at " << i;
    // The 43 characters that did not fit are passed over too.
    EXPECT_EQ(*cursor, 0);
}

} // namespace
