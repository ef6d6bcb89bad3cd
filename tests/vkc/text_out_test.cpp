// Texts on the way out: JSON literals for dump, delimited fields for export.

#include <gtest/gtest.h>

#include <iterator>
#include <string>
#include <string_view>
#include <vector>

#include "tools/vkc/delimited.h"
#include "tools/vkc/json.h"
#include "tools/vkc/out_buffer.h"
#include "tools/vkc/utf8.h"

namespace {

using namespace std::literals;

// The text's units as a course file holds them (a NUL among them ends the text), with the
// read-ahead behind them.
std::string Json(std::u16string_view text, JsonPath path) {
    // Each unit is stored low byte first whatever the machine's own order: U+20AC becomes the
    // bytes AC 20.
    std::vector<uint8_t> units;
    for (char16_t c : text) {
        units.push_back(uint8_t(c));
        units.push_back(uint8_t(c >> 8));
    }
    // Adds zero bytes that a path may read beyond the text when it loads several units at once.
    // They are not part of the text, and the length passed on below leaves them out.
    units.resize(units.size() + JsonReadAhead);
    // The writer gets only a pointer and no size, so the room for the longest possible result has
    // to be there before the call.
    std::string json(JsonRoom(text.size()), '\0');
    // The writer returns the position after its last byte, and the distance from the start is the
    // length to keep: u"Dog" leaves 5 bytes, the quotes included.
    json.resize(
        size_t(PutJsonStringOn(path, json.data(), units.data(), text.size()) - json.data()));
    return json;
}

// Two texts as an entry's line has them, through the pair writer of the path.
std::string JsonPair(std::u16string_view a, std::u16string_view b, JsonPath path) {
    auto units = [](std::u16string_view text) {
        std::vector<uint8_t> bytes;
        for (char16_t c : text) {
            bytes.push_back(uint8_t(c));
            bytes.push_back(uint8_t(c >> 8));
        }
        bytes.resize(bytes.size() + JsonReadAhead);
        return bytes;
    };
    std::vector<uint8_t> aUnits = units(a), bUnits = units(b);
    std::string json(JsonRoom(a.size()) + 1 + JsonRoom(b.size()), '\0');
    char* end =
        JsonPairWriterOn(path)(json.data(), aUnits.data(), a.size(), bUnits.data(), b.size());
    json.resize(size_t(end - json.data()));
    return json;
}

std::vector<JsonPath> Paths() {
    std::vector<JsonPath> paths{JsonPath::Plain};
    for (JsonPath fast : {JsonPath::Vector, JsonPath::Wide})
        if (JsonPathAvailable(fast))
            paths.push_back(fast);
    return paths;
}

// With no file behind it, the buffer has to keep everything for Pending(). Its size of 4 is less
// than most of the fields, so these cases also check that a longer field comes out whole.
std::string Field(const char16_t* text, char separator = '\t', bool first = false) {
    OutBuffer out(nullptr, 4);
    WriteField(out, text, separator, first);
    return std::string(out.Pending());
}

TEST(Json, EscapesAsDumpPromisesOnEveryPath) {
    struct Case {
        std::u16string_view text;
        const char* json;
    };
    const Case cases[] = {
        {u"", R"("")"},
        {u"Dog", R"("Dog")"},
        {u"say \"hi\"", R"("say \"hi\"")"},
        {u"a\\b", R"("a\\b")"},
        {u"1\n2\r3\t4", R"("1\n2\r3\t4")"},
        {u"\x01\x1F", R"("\u0001\u001F")"},
        {u"\x7F\x85", R"("\u007F\u0085")"},
        {u"Gr\u00FC\u00DFe \u20AC", "\"Gr\xC3\xBC\xC3\x9F"
                                    "e \xE2\x82\xAC\""},
        {u"\U0001F600", "\"\xF0\x9F\x98\x80\""},
        {u"x\xD800y", R"("x\uD800y")"},
        {u"\xDC00", R"("\uDC00")"},
        {u"\xD83D", R"("\uD83D")"},
        {u"\xDE00\xD83D", R"("\uDE00\uD83D")"},
        // Long enough for the four-at-a-time path, with the special unit in each position.
        {u"plain text of some length", R"("plain text of some length")"},
        {u"abc\"defghij", R"("abc\"defghij")"},
        {u"ab\\cdefghij", R"("ab\\cdefghij")"},
        {u"a\x1F"
         u"bcdefghij",
         R"("a\u001Fbcdefghij")"},
        {u"\x7F"
         u"bcdefghij",
         R"("\u007Fbcdefghij")"},
        {u"abcd \x20~!efgh", R"("abcd  ~!efgh")"},
        {u"abcdefg\u0100hij\u0080", "\"abcdefg\xC4\x80hij\\u0080\""},
        {u"abcdefgh\xD83D\xDE00", "\"abcdefgh\xF0\x9F\x98\x80\""},
        // Long enough for the eight-at-a-time path: a unit that is not plain at its edges.
        {u"abcdefghijklmno\"p", R"("abcdefghijklmno\"p")"},
        {u"abcdefg\\ijklmnopq", R"("abcdefg\\ijklmnopq")"},
        {u"abcdefgh\u00E9jklmnopqrs", "\"abcdefgh\xC3\xA9jklmnopqrs\""},
        {u"\x1F"
         u"bcdefghijklmnop",
         R"("\u001Fbcdefghijklmnop")"},
        {u"abcdefghijklmn\x7F", R"("abcdefghijklmn\u007F")"},
        {u"abcdefg\u8000ijklmnop", "\"abcdefg\xE8\x80\x80"
                                   "ijklmnop\""},
        // Letters of two and three bytes in bulk, across the edges of eight and sixteen units.
        {u"\u0436\u0436qrjmj\u0432\u0431 \u0435\u00DF\u0437\u0433bh",
         "\"\xD0\xB6\xD0\xB6qrjmj\xD0\xB2\xD0\xB1 \xD0\xB5\xC3\x9F\xD0\xB7\xD0\xB3"
         "bh\""},
        {u"\u00E4\u00E4\u00E4\u00E4\u00E4\u00E4\u00E4\u00E4\u00E4\u00E4\u00E4\u00E4\u00E4\u00E4"
         u"\u00E4\u00E4\u00E4\u07FF",
         "\"\xC3\xA4\xC3\xA4\xC3\xA4\xC3\xA4\xC3\xA4\xC3\xA4\xC3\xA4\xC3\xA4\xC3\xA4\xC3\xA4"
         "\xC3\xA4\xC3\xA4\xC3\xA4\xC3\xA4\xC3\xA4\xC3\xA4\xC3\xA4\xDF\xBF\""},
        {u"\u65E5\u672C\u8A9Eabc\u3042\u0800\uFFFF\u03B1\u03C9",
         "\"\xE6\x97\xA5\xE6\x9C\xAC\xE8\xAA\x9E"
         "abc\xE3\x81\x82\xE0\xA0\x80\xEF\xBF\xBF\xCE\xB1\xCF\x89\""},
        // Three-byte letters in both halves of a step, a quote and a format control among them.
        {u"日本語のテキストです、長い文字列がここに\"あります\u200Eend",
         "\"日本語のテキストです、長い文字列がここに\\\"あります\\u200Eend\""},
        {u"\u0436\u0436\u0436\u0436\u0436\u0436\u0436\u0436\u0436\0\u0436"sv, "\"\xD0\xB6\xD0\xB6"
                                                                              "\xD0\xB6\xD0\xB6"
                                                                              "\xD0\xB6\xD0\xB6"
                                                                              "\xD0\xB6\xD0\xB6"
                                                                              "\xD0\xB6\""},
        // Characters that reorder or hide text on a terminal are escaped; their neighbours
        // are letters like any other.
        {u"\u202A\u202B\u202C\u202D\u202E", R"("\u202A\u202B\u202C\u202D\u202E")"},
        {u"\u2066\u2067\u2068\u2069", R"("\u2066\u2067\u2068\u2069")"},
        {u"\u200E\u200F\u061C\u2028\u2029\uFEFF", R"("\u200E\u200F\u061C\u2028\u2029\uFEFF")"},
        {u"abcdefghijklmnop\u202Eqr", R"("abcdefghijklmnop\u202Eqr")"},
        {u"\u0436\u0436\u0436\u0436\u0436\u0436\u0436\u2067\u0436", "\"\xD0\xB6\xD0\xB6"
                                                                    "\xD0\xB6\xD0\xB6"
                                                                    "\xD0\xB6\xD0\xB6"
                                                                    "\xD0\xB6\\u2067\xD0\xB6\""},
        {u"\u0627\u061C\u0628\u061B\u061D", "\"\xD8\xA7\\u061C\xD8\xA8\xD8\x9B\xD8\x9D\""},
        {u"\u200D\u2027\u202F\u2065\uFEFE",
         "\"\xE2\x80\x8D\xE2\x80\xA7\xE2\x80\xAF\xE2\x81\xA5\xEF\xBB\xBE\""},
        // Invisible characters: none reaches a terminal raw.
        {u"\u00AD\u200B\u2060\u2064\u206A\u206E\uFFF9\uFFFB",
         R"("\u00AD\u200B\u2060\u2064\u206A\u206E\uFFF9\uFFFB")"},
        // Tag characters are escaped half by half; the character after them is not one.
        {u"a\U000E0001\U000E007F\U000E0080b", "\"a\\uDB40\\uDC01\\uDB40\\uDC7F\xF3\xA0\x82\x80"
                                              "b\""},
    };
    for (JsonPath path : Paths())
        for (const Case& c : cases)
            EXPECT_EQ(Json(c.text, path), c.json) << c.json << " on path " << int(path);
}

// The vector paths against the plain one on texts drawn from the units where the paths branch,
// of every length around their step sizes.
TEST(Json, VectorPathsWriteWhatThePlainPathWrites) {
    if (Paths().size() == 1)
        GTEST_SKIP() << "no vector path on this processor";
    const char16_t SampleUnits[] = {u'a',   u' ',   u'"',   u'\\',  0x01,   u'\n',  0x7E,
                                    0x7F,   0x9F,   0xA0,   0xE4,   0x436,  0x61B,  0x61C,
                                    0x7FF,  0x800,  0x200E, 0x2010, 0x202E, 0x202F, 0x2069,
                                    0x4E00, 0xD83D, 0xDE00, 0xDBFF, 0xE000, 0xFEFF, 0xFFFF,
                                    0xAD,   0x200B, 0x206E, 0xFFFA, 0xDB40, 0xDC01};
    uint32_t state = 12345;
    auto next = [&] { return state = state * 1103515245u + 12345u, state >> 16; };
    std::u16string before;
    for (int round = 0; round < 20000; ++round) {
        std::u16string text(next() % 40, u'a');
        // Mostly one kind of letter, as real texts are, with other units strewn in.
        char16_t main = SampleUnits[next() % std::size(SampleUnits)];
        for (char16_t& unit : text) {
            unit = next() % 4 == 0 ? SampleUnits[next() % std::size(SampleUnits)] : main;
            if (unit == 0x01 && next() % 8 == 0)
                unit = 0; // a NUL ends the text
        }
        const std::string plain = Json(text, JsonPath::Plain);
        for (JsonPath path : Paths())
            ASSERT_EQ(Json(text, path), plain) << "round " << round << " on path " << int(path);
        // An entry's two texts in one call: this text after the one before.
        for (JsonPath path : Paths())
            ASSERT_EQ(JsonPair(before, text, path), Json(before, JsonPath::Plain) + " " + plain)
                << "round " << round << " on path " << int(path);
        before = text;
    }
}

// A field is quoted when it holds the separator, a quote or a line break character, and quotes
// inside are doubled: a lone quote becomes four. A leading '#' needs quotes only in the first
// field, where the line would otherwise be read as a header or comment. Null gives an empty field,
// and a lone surrogate becomes U+FFFD here, not an escape as in JSON.
TEST(Field, QuotesOnlyWhatWouldSplitOrBreakTheLine) {
    struct Case {
        const char16_t* text;
        char separator;
        bool first;
        const char* field;
    };
    const Case cases[] = {
        {nullptr, '\t', false, ""},
        {u"plain text, with comma", '\t', false, "plain text, with comma"},
        {u"a\tb", '\t', false, "\"a\tb\""},
        {u"two\nlines", '\t', false, "\"two\nlines\""},
        {u"cr\r", '\t', false, "\"cr\r\""},
        {u"say \"hi\"", '\t', false, "\"say \"\"hi\"\"\""},
        {u"\"", '\t', false, "\"\"\"\""},
        {u"a,b", ',', false, "\"a,b\""},
        {u"a|b", '\t', false, "a|b"},
        {u"#separator:comma", '\t', true, "\"#separator:comma\""},
        {u"#tag", '\t', false, "#tag"},
        {u"\u00E9t\u00E9", '\t', false, "\xC3\xA9t\xC3\xA9"},
        {u"x\xD800", '\t', false, "x\xEF\xBF\xBD"},
        {u"\U0001F600", '\t', false, "\xF0\x9F\x98\x80"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(Field(c.text, c.separator, c.first), c.field) << c.field;
}

// The encoder of stored units, plain and fast, against the one of whole texts, on letters of
// every width and on surrogates, placed across the fast way's groups of eight.
TEST(Utf8, StoredUnitsEncodeAlikeOnEveryWay) {
    const std::u16string lone(1, char16_t(0xD83D));
    const std::u16string cases[] = {
        u"",
        u"a",
        u"abcdefgh",
        u"abcdefghijklmnopq",
        u"\u00E4\u00F6\u00FC\u00DF",
        u"abc\u0436\u044F d\u65E5\u672C\u3042e",
        u"abcdefg\U0001F600xyz",
        u"abcdefgh\U0001F600",
        u"\u07FF\u0800\uFFFF\u0080\u007F",
        u"abcdefg" + lone,
        lone + u"abcdefghijk",
        std::u16string{char16_t(0xDE00), char16_t(0xD83D)} + u"\u0436",
        u"\u0436\u0436\u0436\u0436\u0436\u0436\u0436\u0436\u0436 long 17",
        // Around the sixteen units of a wide step: a pair across its end, a lone half at its
        // end and after it, and steps of one, two and three bytes a letter in turn.
        u"abcdefghijklmno\U0001F600xyz",
        u"abcdefghijklmno" + lone,
        u"abcdefghijklmnop" + lone + u"q",
        u"\u65E5\u672C\u8A9E\u3042\u3044abc\u0436\u0436\u0436\u00E4\u00E4 ASCII words, "
        u"\u0436\u044F\u0436\u044F\u0436\u044F\u0436\u044F\u0436\u044F\u0436\u044F\u0436"
        u"\u044F\u0436\u044F\u0436 \u65E5\u672C\u8A9E\u3042",
    };
    for (const std::u16string& text : cases) {
        std::string expected(3 * text.size(), '\0');
        expected.resize(
            size_t(EncodeUtf8(text.data(), text.size(), expected.data()) - expected.data()));
        std::vector<uint8_t> units;
        for (char16_t c : text) {
            units.push_back(uint8_t(c));
            units.push_back(uint8_t(c >> 8));
        }
        units.resize(units.size() + EncodeStoredReadAhead, 0xD8);
        for (Utf8Way way : {Utf8Way::Plain, Utf8Way::Sse2, Utf8Way::Shuffled, Utf8Way::Wide}) {
            if (!Utf8WayAvailable(way))
                continue;
            std::string got(3 * text.size() + EncodeStoredSlack, '\0');
            got.resize(size_t(EncodeStoredUtf8On(way, units.data(), text.size(), got.data()) -
                              got.data()));
            EXPECT_EQ(got, expected) << testing::PrintToString(expected) << int(way);
        }
    }
}

// Numbers below 1000 take a way of their own (one store, no branch on the digits); the edges
// of their digit counts and the numbers beside that way.
TEST(OutBuffer, WritesNumbersInDecimal) {
    for (long long value : {0LL, 5LL, 9LL, 10LL, 50LL, 99LL, 100LL, 101LL, 110LL, 999LL, 1000LL,
                            -1LL, -100LL, 123456789LL, -9223372036854775807LL - 1}) {
        OutBuffer out(nullptr, 4);
        out.Put('<');
        out.WriteInt(value);
        out.Put('>');
        EXPECT_EQ(out.Pending(), "<" + std::to_string(value) + ">");
    }
}

// The numbers and spaces come to 290 bytes, so the 8-byte buffer has to empty itself many times,
// and the final write of 50 bytes is larger than the whole buffer. Any piece lost, repeated or
// written ahead of pending bytes shows in the comparison.
TEST(OutBuffer, FlushesThroughTheStreamWhenFullAndKeepsOrder) {
    std::FILE* file = std::tmpfile();
    ASSERT_NE(file, nullptr);
    {
        // The inner block ends the buffer's life before the file is read and closed, because the
        // buffer holds the file pointer.
        OutBuffer out(file, 8);
        for (int i = 0; i < 100; ++i) {
            out.WriteInt(i);
            out.Put(' ');
        }
        out.Write(std::string(50, 'x'));
        EXPECT_TRUE(out.Flush());
    }
    std::string expected;
    for (int i = 0; i < 100; ++i)
        expected += std::to_string(i) + " ";
    expected += std::string(50, 'x');
    // Goes back to the start, and is also needed because C requires a repositioning or flush
    // between writing and reading on one stream.
    std::rewind(file);
    // Ten bytes more than expected are asked for, so surplus output is read as well and makes the
    // comparison fail. The string is then cut to what fread delivered.
    std::string got(expected.size() + 10, '\0');
    got.resize(std::fread(got.data(), 1, got.size(), file));
    std::fclose(file);
    EXPECT_EQ(got, expected);
}

} // namespace
