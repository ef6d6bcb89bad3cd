/*
 * Checks the helpers that measure text in screen cells and read or write UTF-16. A table pins
 * widths at the edges of the wide ranges, and one mixed string is walked unit by unit before
 * characters are encoded again.
 */
#include "platform/controls/text_width.h"

#include <gtest/gtest.h>

#include <string>

namespace platform {
namespace {

TEST(CellWidth, NarrowAndWideCharacters) {
    struct Case {
        char32_t ch;
        int width;
    };
    // 0xD7A3 at 2 beside 0xD7A4 at 1 pins the end of a wide range; control characters count as 1,
    // not 0.
    const Case cases[] = {
        {U'a', 1},    {0x00E9, 1},  {0x0007, 1},  {0x000A, 1},  {0x2603, 1},
        {0x1100, 2},  {0x3000, 2},  {0x4E00, 2},  {0x9FFF, 2},  {0xAC00, 2},
        {0xD7A3, 2},  {0xD7A4, 1},  {0xFF21, 2},  {0xFF61, 1},  {0x1F600, 2},
        {0x1F680, 2}, {0x1F700, 1}, {0x20000, 2}, {0x2FFFD, 2}, {0x3FFFE, 1},
    };
    for (const Case& c : cases)
        EXPECT_EQ(CellWidth(c.ch), c.width) << std::hex << static_cast<uint32_t>(c.ch);
}

TEST(Utf16, PairsDecodeAsOneCharacterAndLoneHalvesAsThemselves) {
    std::u16string text = u"a\U0001F600";
    text.push_back(0xD800); // a high half with nothing after it
    size_t next = 0;
    EXPECT_EQ(DecodeAt(text, 0, &next), U'a');
    EXPECT_EQ(next, 1u);
    EXPECT_EQ(DecodeAt(text, 1, &next), U'\U0001F600');
    EXPECT_EQ(next, 3u);
    EXPECT_EQ(DecodeAt(text, 2, &next), 0xDE00u); // a low half read on its own
    EXPECT_EQ(next, 3u);
    EXPECT_EQ(DecodeAt(text, 3, &next), 0xD800u);
    EXPECT_EQ(next, 4u);

    std::u16string out;
    AppendUtf16(out, U'\U0001F600');
    AppendUtf16(out, U'x');
    // One past the last Unicode code point, so it comes out as U+FFFD.
    AppendUtf16(out, 0x110000);
    EXPECT_EQ(out, u"\U0001F600x\uFFFD");
}

} // namespace
} // namespace platform
