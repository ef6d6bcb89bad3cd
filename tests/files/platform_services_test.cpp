// The platform services that the course files stand on: UTF conversion of paths and texts,
// the string table lookup and the common dialogs' default provider.

#include "platform/commdlg/dialog_provider.h"
#include "platform/commdlg/scripted_dialogs.h"
#include "platform/system/file.h"
#include "platform/system/module.h"
#include "platform/system/utf.h"
#include "platform/system/utf_paths.h"
#include "resources/program_module.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

TEST(Utf, Utf16ToUtf8) {
    struct Case {
        std::u16string in;
        std::string out;
    };
    const Case cases[] = {
        {u"", ""},
        {u"abc", "abc"},
        {u"é", "\xC3\xA9"},
        {u"€", "\xE2\x82\xAC"},
        {u"\U0001F600", "\xF0\x9F\x98\x80"},
        {std::u16string(1, char16_t(0xD83D)), "\xEF\xBF\xBD"},         // lone high
        {std::u16string(1, char16_t(0xDE00)) + u"x", "\xEF\xBF\xBDx"}, // lone low
        {std::u16string{char16_t(0xDE00), char16_t(0xD83D)},
         "\xEF\xBF\xBD\xEF\xBF\xBD"}, // reversed
        {std::u16string(1, char16_t(0)), std::string(1, '\0')},
    };
    for (const Case& c : cases)
        EXPECT_EQ(platform::ToUtf8(c.in), c.out);
    EXPECT_EQ(platform::ToUtf8(static_cast<const char16_t*>(nullptr)), "");
}

using Decoder = size_t (*)(std::string_view, char16_t*);

std::string Repeat(const std::string& piece, int times) {
    std::string text;
    for (int i = 0; i < times; ++i)
        text += piece;
    return text;
}

// The public reading-ahead decoder and each of its ways that this processor has. Each also
// tells whether a part of the text went byte by byte: where it says not, the text must be valid.
using ReadingAheadDecoder = size_t (*)(std::string_view, char16_t*, bool&);

std::vector<ReadingAheadDecoder> ReadingAheadDecoders() {
    std::vector<ReadingAheadDecoder> decoders = {
        static_cast<ReadingAheadDecoder>(platform::DecodeUtf8ReadingAhead)};
#if defined(__SSE2__)
    decoders.push_back(platform::utf_paths::DecodeReadingAheadSse2);
    if (platform::utf_paths::ShufflesAvailable())
        decoders.push_back(platform::utf_paths::DecodeReadingAheadSsse3);
    if (platform::utf_paths::WideBlocksAvailable())
        decoders.push_back(platform::utf_paths::DecodeReadingAheadAvx2);
#endif
    return decoders;
}

// Decodes text (followed by readable bytes) with decode and checks what it says of validity.
std::u16string DecodeAhead(ReadingAheadDecoder decode, std::string_view text) {
    std::u16string units(text.size() + 32, u'?');
    bool byteByByte = false;
    units.resize(decode(text, units.data(), byteByByte));
    if (!byteByByte) {
        EXPECT_EQ(platform::ValidUtf8Length(text), text.size()) << testing::PrintToString(text);
    }
    return units;
}

TEST(Utf, Utf8ToUtf16ReplacesEachInvalidPartOnce) {
    const std::u16string r(1, char16_t(0xFFFD));
    struct Case {
        std::string in;
        std::u16string out;
    };
    const Case cases[] = {
        {"abc", u"abc"},
        {"\xC3\xA9", u"é"},
        {"\xF0\x9F\x98\x80", u"\U0001F600"},
        {"\xF4\x8F\xBF\xBF", u"\U0010FFFF"},
        {"\x80", r},                         // stray continuation byte
        {"\xC3", r},                         // cut short at the end
        {"\xC3x", r + u"x"},                 // cut short before ASCII
        {"\xC0\xAF", r + r},                 // overlong lead byte
        {"\xE0\x80\xAF", r + r + r},         // overlong three-byte form
        {"\xED\xA0\x80", r + r + r},         // an encoded surrogate
        {"\xF4\x90\x80\x80", r + r + r + r}, // beyond U+10FFFF
        {"\xF0\x9F\x98", r},                 // four-byte form cut short
        {"\xFF\xFEok", r + r + u"ok"},
        // ASCII runs longer than the sixteen bytes widened at once, broken at each side.
        {"0123456789abcdef\xC3\xA9", u"0123456789abcdef\u00E9"},
        {"0123456789abcde\xC3\xA9xyz", u"0123456789abcde\u00E9xyz"},
        {"0123456789abcdefg\x80" + std::string(20, 'z'),
         u"0123456789abcdefg" + r + std::u16string(20, u'z')},
        {"\xE6\x97\xA5" + std::string(33, 'q') + "\xF0\x9F\x98\x80",
         u"\u65E5" + std::u16string(33, u'q') + u"\U0001F600"},
        // Short tails: taken as two overlapping blocks, or byte by byte around other bytes.
        {"abcd", u"abcd"},
        {"abcdefg", u"abcdefg"},
        {"abcdefghijklmno", u"abcdefghijklmno"},
        {"abc\xC3\xA9", u"abc\u00E9"},
        {"abcdefg\xC3\xA9z", u"abcdefg\u00E9z"},
        {std::string(31, 'a') + "\xD0\xB6" + std::string(31, 'b'),
         std::u16string(31, u'a') + u"\u0436" + std::u16string(31, u'b')},
        {"\xD0" + std::string(40, 'c'), r + std::u16string(40, u'c')},
        // Runs of two- and three-byte letters, decoded sixteen bytes at a time: letters that
        // cross a block's end, the limits of E0 and ED, and forms cut short or broken inside
        // a run.
        {"\xD0\xB6\xD1\x8F z \xE6\x97\xA5\xE6\x9C\xAC \xC3\xBC\xC3\x9F "
         "q\xE3\x81\x82\xD0\xB6\xE6\x97\xA5",
         u"\u0436\u044F z \u65E5\u672C \u00FC\u00DF q\u3042\u0436\u65E5"},
        {"abcdefghijklmn\xE6\x97\xA5\xE6\x97\xA5", u"abcdefghijklmn\u65E5\u65E5"},
        {"abcdefghijklmno\xE6\x97\xA5z", u"abcdefghijklmno\u65E5z"},
        {"\xD0\xB6\xD0\xB6\xD0\xB6\xD0\xB6\xD0\xB6\xD0\xB6\xD0\xB6x\xE6\x97\xA5",
         u"\u0436\u0436\u0436\u0436\u0436\u0436\u0436x\u65E5"},
        {"\xE0\xA0\x80\xED\x9F\xBF\xEF\xBF\xBF\xC2\x80\xDF\xBF", u"\u0800\uD7FF\uFFFF\u0080\u07FF"},
        {"\xD0\xB6\xE0\x9F\xBF\xD0\xB6", u"\u0436" + r + r + r + u"\u0436"},
        {"\xD0\xB6\xED\xA0\x80\xD0\xB6", u"\u0436" + r + r + r + u"\u0436"},
        {"\xD0\xB6\xC1\xBF\xD0\xB6\xF5\x80", u"\u0436" + r + r + u"\u0436" + r + r},
        {"\xD0\xB6\xD0\xB6\xF0\x9F\x98\x80\xD0\xB6", u"\u0436\u0436\U0001F600\u0436"},
        {"\xD0\xB6\xD0\xB6\xD0", u"\u0436\u0436" + r},
        {"\xD0\xB6\xD0\xB6\xE6\x97", u"\u0436\u0436" + r},
        {"\xD0\xB6\xB6\xD0\xB6", u"\u0436" + r + u"\u0436"},
        {"\xD0\xB6\xE6\xD0\xB6", u"\u0436" + r + u"\u0436"},
        {"\xD0\xB6\xD0\xB6\xD0\xB6\xD0\xB6\xD0\xB6\xD0\xB6\xD0\xB6\xD0\xB6\xD0\xB6",
         std::u16string(9, u'\u0436')},
        // Blocks of 32 bytes: letters that end past one, or are cut or broken there.
        {Repeat("\xD0\xB6", 15) + "\xE6\x97\xA5x", std::u16string(15, u'\u0436') + u"\u65E5x"},
        {"\xD0\xB6" + Repeat("\xE6\x97\xA5", 10) + "\xD0\xB6\xD0\xB6",
         u"\u0436" + std::u16string(10, u'\u65E5') + u"\u0436\u0436"},
        {"a" + Repeat("\xD0\xB6", 16) + "b", u"a" + std::u16string(16, u'\u0436') + u"b"},
        {Repeat("\xD0\xB6", 15) + "\xE6\x97", std::u16string(15, u'\u0436') + r},
        {Repeat("\xD0\xB6", 15) + "\xE6\x97z", std::u16string(15, u'\u0436') + r + u"z"},
        {Repeat("\xD0\xB6", 15) + "\xE0\x80\x80", std::u16string(15, u'\u0436') + r + r + r},
        {Repeat("\xD0\xB6", 20) + "\xF0\x9F\x98\x80" + Repeat("\xD0\xB6", 20),
         std::u16string(20, u'\u0436') + u"\U0001F600" + std::u16string(20, u'\u0436')},
    };
    // Every way the decoder has on this processor, fast and plain, on the same cases.
    std::vector<Decoder> decoders = {platform::utf_paths::DecodeUtf8Plain};
#if defined(__SSE2__)
    decoders.push_back(platform::utf_paths::DecodeUtf8Sse2);
#endif
    for (const Case& c : cases) {
        EXPECT_EQ(platform::ToUtf16(c.in), c.out) << testing::PrintToString(c.in);
        for (Decoder decode : decoders) {
            std::u16string units(c.in.size() + 16, u'?');
            units.resize(decode(c.in, units.data()));
            EXPECT_EQ(units, c.out) << testing::PrintToString(c.in);
        }
        // With bytes to read ahead into behind the text, none of which may be decoded.
        std::string padded = c.in + std::string(platform::DecodeReadAhead, '\xC3');
        for (ReadingAheadDecoder decode : ReadingAheadDecoders()) {
            EXPECT_EQ(DecodeAhead(decode, std::string_view(padded).substr(0, c.in.size())), c.out)
                << testing::PrintToString(c.in);
        }
    }
    // Appending keeps what the text held before.
    std::u16string text = u"kept ";
    platform::AppendUtf16(text, "0123456789abcdefgh\xC3");
    EXPECT_EQ(text, u"kept 0123456789abcdefgh" + r);
}

// Random texts of valid and broken pieces: every fast way must decode them as the plain one.
TEST(Utf, FastDecodersAgreeWithThePlainOneOnRandomTexts) {
    const char* pieces[] = {"a",
                            " ",
                            "\xC3\xA4",
                            "\xD0\xB6",
                            "\xE6\x97\xA5",
                            "\xE3\x81\x82",
                            "\xF0\x9F\x98\x80",
                            "\xE0\xA0\x80",
                            "\xED\x9F\xBF",
                            "\x80",
                            "\xC3",
                            "\xE6\x97",
                            "\xE0\x80\x80",
                            "\xED\xA0\x80",
                            "\xC1",
                            "\xF8",
                            "\xDF\xBF",
                            "\xEF\xBF\xBF",
                            "0123456789abcdef"};
    uint32_t state = 7;
    for (int round = 0; round < 3000; ++round) {
        std::string text;
        const size_t count = (state = state * 1103515245u + 12345u) >> 27;
        for (size_t k = 0; k < count; ++k) {
            state = state * 1103515245u + 12345u;
            // Mostly letters, now and then a broken piece.
            size_t pick = (state >> 8) % 64;
            text += pieces[pick < 9 ? pick : pick < 12 ? 18 : pick < 56 ? pick % 9 : 9 + pick % 9];
        }
        std::u16string expected(text.size() + 16, u'?');
        expected.resize(platform::utf_paths::DecodeUtf8Plain(text, expected.data()));
        std::u16string units(text.size() + 16, u'?');
        units.resize(platform::DecodeUtf8(text, units.data()));
        EXPECT_EQ(units, expected) << testing::PrintToString(text);
        std::string padded = text + std::string(platform::DecodeReadAhead, '\xE6');
        for (ReadingAheadDecoder decode : ReadingAheadDecoders()) {
            EXPECT_EQ(DecodeAhead(decode, std::string_view(padded).substr(0, text.size())),
                      expected)
                << testing::PrintToString(text);
        }
    }
}

TEST(Utf, RoundTripOfValidText) {
    const std::u16string text = u"Ωmega – ünïcode \U0001F600 日本語 plain";
    EXPECT_EQ(platform::ToUtf16(platform::ToUtf8(text)), text);
}

TEST(StringTable, LoadStringCopiesCutsAndMisses) {
    char16_t buffer[300];
    EXPECT_EQ(platform::LoadStringResource(ProgramInstance(), 2001, buffer, 300), 17);
    EXPECT_EQ(std::u16string(buffer), u"Course save error");
    const std::pair<uint32_t, const char16_t*> table[] = {
        {100, u"Varnok"}, {2000, u"Course loading error"},
        {40003, u"File"}, {40017, u"Course"},
        {40018, u"New"},  {40028, u"Lesson"}};
    for (const auto& [id, text] : table) {
        platform::LoadStringResource(ProgramInstance(), id, buffer, 300);
        EXPECT_EQ(std::u16string(buffer), text) << id;
    }
    EXPECT_EQ(platform::LoadStringResource(ProgramInstance(), 2000, buffer, 7), 6);
    EXPECT_EQ(std::u16string(buffer), u"Course");
    EXPECT_EQ(platform::LoadStringResource(ProgramInstance(), 4242, buffer, 300), 0);
    EXPECT_EQ(buffer[0], 0);
    EXPECT_EQ(platform::LoadStringResource(nullptr, 100, buffer, 300), 0);
    EXPECT_EQ(platform::LoadStringResource(ProgramInstance(), 100, buffer, 0), 0);
    EXPECT_EQ(platform::FindDialogTemplate(ProgramInstance(), 4242), nullptr);
}

TEST(CommonDialogs, DefaultCancelsTheSaveDialogAndScriptedOnesStack) {
    char16_t name[260] = u"proposed";
    platform::SaveFileRecord record;
    record.fileName = name;
    record.fileNameCapacity = 260;
    EXPECT_FALSE(platform::AskSaveFileName(&record));
    testing::internal::CaptureStderr();
    EXPECT_EQ(platform::ShowMessageBox(nullptr, u"text", u"Caption", 0), platform::BoxAnswerOk);
    EXPECT_EQ(testing::internal::GetCapturedStderr(), "Caption: text\n");
    {
        platform::ScriptedDialogs outer;
        {
            platform::ScriptedDialogs inner;
            inner.AnswerSave(std::u16string(300, u'x')); // longer than the buffer: refused
            inner.AnswerSave(u"/tmp/chosen.vkc");
            EXPECT_FALSE(platform::AskSaveFileName(&record));
            EXPECT_EQ(std::u16string(name), u"proposed");
            EXPECT_TRUE(platform::AskSaveFileName(&record));
            EXPECT_EQ(std::u16string(name), u"/tmp/chosen.vkc");
            platform::ShowMessageBox(nullptr, u"inner", u"c", 0);
            EXPECT_EQ(inner.boxes.size(), 1u);
        }
        platform::ShowMessageBox(nullptr, u"outer", u"c", 0);
        ASSERT_EQ(outer.boxes.size(), 1u);
        EXPECT_EQ(outer.boxes[0].text, u"outer");
    }
    EXPECT_FALSE(platform::AskSaveFileName(&record));
}

} // namespace
