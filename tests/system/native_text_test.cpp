/*
 * Checks conversion between native byte strings and UTF-16 in both directions. Valid text must
 * survive the round trip, and malformed input on either side must turn into U+FFFD in a fixed
 * count. The path conversion instead keeps undecodable bytes as lone low surrogates, which
 * NativeFromText turns back into the same bytes.
 */
#include "platform/system/native_text.h"

#include <gtest/gtest.h>

namespace {

using platform::IsExactNative;
using platform::NativeFromText;
using platform::PathTextFromNative;
using platform::TextFromNative;

TEST(NativeText, ValidTextRoundTrips) {
    for (std::u16string_view text :
         {u"", u"plain.vkc", u"\u00e9t\u00e9", u"\u4e2d\u6587", u"\U0001F600 smile"}) {
        const std::string native = NativeFromText(text);
        EXPECT_TRUE(IsExactNative(native));
        EXPECT_EQ(TextFromNative(native), text);
    }
}

TEST(NativeText, EncodesEachLength) {
    // Covers UTF-8 lengths one to four; U+1F600 arrives as two UTF-16 units that must join into
    // one sequence.
    EXPECT_EQ(NativeFromText(u"A\u00e9\u20ac\U0001F600"), "A\xC3\xA9\xE2\x82\xAC\xF0\x9F\x98\x80");
}

TEST(NativeText, LoneSurrogatesBecomeReplacement) {
    EXPECT_EQ(NativeFromText(std::u16string(1, u'\xD800')), "\xEF\xBF\xBD");
    // The expected literal is split because the hex escape would otherwise take the letter a as
    // another digit.
    EXPECT_EQ(NativeFromText(std::u16string{u'\xDC00', u'a'}), "\xEF\xBF\xBD"
                                                               "a");
    // Only the first D83D is replaced: decoding must resume at the second one, which pairs with
    // DE00.
    EXPECT_EQ(NativeFromText(std::u16string{u'\xD83D', u'\xD83D', u'\xDE00'}),
              "\xEF\xBF\xBD\xF0\x9F\x98\x80");
}

TEST(NativeText, InvalidBytesBecomeReplacement) {
    const struct {
        std::string bytes;
        std::u16string text;
    } cases[] = {
        {"\xFF", u"\uFFFD"},
        {"a\x80z", u"a\uFFFDz"},
        {"\xC0\xAF", u"\uFFFD\uFFFD"},                     // overlong '/'
        {"\xED\xA0\x80", u"\uFFFD\uFFFD\uFFFD"},           // encoded surrogate
        {"\xE2\x82", u"\uFFFD\uFFFD"},                     // cut short
        {"\xC3\xA9\xE2\x82!", u"\u00e9\uFFFD\uFFFD!"},     // cut short between valid text
        {"\xF4\x90\x80\x80", u"\uFFFD\uFFFD\uFFFD\uFFFD"}, // past U+10FFFF
    };
    // Each rejected byte counts separately, so the truncated E2 82 gives two replacements, not
    // one.
    for (const auto& c : cases) {
        EXPECT_FALSE(IsExactNative(c.bytes));
        EXPECT_EQ(TextFromNative(c.bytes), c.text);
    }
}

} // namespace

namespace {

TEST(NativeText, PathTextKeepsTheBytesOfInvalidSequences) {
    const struct {
        std::string bytes;
        std::u16string text;
    } cases[] = {
        {"plain.vkc", u"plain.vkc"},
        {"bad\xFF.vkc", u"bad\xDCFF.vkc"},
        {"\xC3\xA9\xE2\x82!", u"\u00e9\xDCE2\xDC82!"}, // cut short between valid text
        {"\xED\xA0\x80", u"\xDCED\xDCA0\xDC80"},       // an encoded surrogate
        {"\x80\U0001F600", u"\xDC80\U0001F600"},       // the byte before a pair
    };
    for (const auto& c : cases) {
        EXPECT_EQ(PathTextFromNative(c.bytes), c.text) << c.bytes;
        // A kept byte is DC00 plus its value, so FF becomes DCFF and must come back as the single
        // byte FF.
        EXPECT_EQ(NativeFromText(PathTextFromNative(c.bytes)), c.bytes) << c.bytes;
    }
    // Lone surrogates outside the kept bytes still become the replacement character.
    EXPECT_EQ(NativeFromText(std::u16string{u'\xDC7F', u'\xDD00'}), "\xEF\xBF\xBD\xEF\xBF\xBD");
}

} // namespace
