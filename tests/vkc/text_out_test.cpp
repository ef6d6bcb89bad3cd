// Texts on the way out: JSON literals for dump, delimited fields for export.

#include <gtest/gtest.h>

#include <string>

#include "tools/vkc/delimited.h"
#include "tools/vkc/json.h"
#include "tools/vkc/out_buffer.h"

namespace {

std::string Json(const char16_t* text) {
    JsonUnits units;
    units.Fill(text);
    std::string json(JsonRoom(units.Length()), '\0');
    json.resize(size_t(PutJsonString(json.data(), units.Units(), units.Length()) - json.data()));
    return json;
}

std::string Field(const char16_t* text, char separator = '\t', bool first = false) {
    OutBuffer out(nullptr, 4);
    WriteField(out, text, separator, first);
    return std::string(out.Pending());
}

TEST(Json, EscapesAsDumpPromises) {
    struct Case {
        const char16_t* text;
        const char* json;
    };
    const Case cases[] = {
        {nullptr, R"("")"},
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
    };
    for (const Case& c : cases) {
        EXPECT_EQ(Json(c.text), c.json) << c.json;
    }
}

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
    for (const Case& c : cases) {
        EXPECT_EQ(Field(c.text, c.separator, c.first), c.field) << c.field;
    }
}

TEST(OutBuffer, FlushesThroughTheStreamWhenFullAndKeepsOrder) {
    std::FILE* file = std::tmpfile();
    ASSERT_NE(file, nullptr);
    {
        OutBuffer out(file, 8);
        for (int i = 0; i < 100; ++i) {
            out.WriteInt(i);
            out.Put(' ');
        }
        out.Write(std::string(50, 'x'));
        EXPECT_TRUE(out.Flush());
    }
    std::string expected;
    for (int i = 0; i < 100; ++i) {
        expected += std::to_string(i) + " ";
    }
    expected += std::string(50, 'x');
    std::rewind(file);
    std::string got(expected.size() + 10, '\0');
    got.resize(std::fread(got.data(), 1, got.size(), file));
    std::fclose(file);
    EXPECT_EQ(got, expected);
}

} // namespace
