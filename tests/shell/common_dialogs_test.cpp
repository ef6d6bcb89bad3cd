/*
 * Checks how text is wrapped into lines and how a message box built on it behaves on a headless
 * screen. A dialog test queues a step first and then opens the box, which blocks its caller. The
 * step runs while the box waits, looks at the screen and queues the key or tap that closes it.
 * Only then does the call return, and the test checks the answer and the page behind.
 */
#include "shell_fixture.h"

#include "platform/commdlg/text_wrap.h"
#include "platform/commdlg/window_dialogs.h"
#include "platform/system/utf.h"

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>

using namespace shelltest;

namespace {

class DialogsTest : public ShellTest {
protected:
    // The dialogs under test replace the current provider for the life of the fixture. The
    // destructor puts the old one back, so no later test is left with a pointer to a destroyed
    // object.
    DialogsTest() { previous = SetCommonDialogProvider(&dialogs); }
    ~DialogsTest() override { SetCommonDialogProvider(previous); }

    // Runs a modal dialog to the end of the script.
    template <typename F>
    auto Modal(F run) {
        // Cleared before each run, because one test may run several dialogs and an earlier one may
        // have left it set.
        system.inputEnded = false;
        return run();
    }
    // A look at the screen while the dialog waits.
    void Look(std::function<void()> check) { frontend.QueueStep(std::move(check)); }
    std::string Screen() { return ScreenText(system.Screen()); }

    WindowDialogs dialogs;
    CommonDialogProvider* previous = nullptr;
};

} // namespace

TEST(TextWrap, BreaksAtSpacesLongWordsAndLineBreaks) {
    struct Case {
        std::u16string text;
        int width;
        std::vector<std::u16string> lines;
    };
    // Width counts cells, not characters: the Chinese characters take two each, so a width of 4
    // holds two of them. The space at a break is dropped, "\r\n" is one break, and an empty text
    // still gives one empty line.
    const Case cases[] = {
        {u"Course save error", 80, {u"Course save error"}},
        {u"one two three", 7, {u"one two", u"three"}},
        {u"abcdefghij", 4, {u"abcd", u"efgh", u"ij"}},
        {u"a\nb\r\nc", 10, {u"a", u"b", u"c"}},
        {u"", 10, {u""}},
        {u"\u4E2D\u6587\u5B57", 4, {u"\u4E2D\u6587", u"\u5B57"}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(platform::WrapText(c.text, c.width), c.lines);
}

TEST_F(DialogsTest, MessageBoxIsModalWithOneOkButton) {
    struct Case {
        const char* name;
        std::function<void(HeadlessFrontend&)> close;
    };
    const Case cases[] = {
        {"Enter", [](HeadlessFrontend& f) { f.QueueKey(Key::Enter); }},
        {"Esc", [](HeadlessFrontend& f) { f.QueueKey(Key::Escape); }},
        {"tap on OK", [](HeadlessFrontend& f) { f.QueueClick(40, 13); }},
        {"its letter", [](HeadlessFrontend& f) { f.QueueChar(U'o'); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const Hwnd page = Page(u"Varnok");
        // Shows that the step ran: its checks would otherwise be skipped without a failure.
        bool looked = false;
        Look([&] {
            looked = true;
            EXPECT_EQ(Line(0).substr(0, 9), " Caption ");
            EXPECT_NE(Line(11).find("Course save error"), std::string::npos) << Screen();
            EXPECT_NE(Line(13).find("[   OK   ]"), std::string::npos) << Screen();
            EXPECT_FALSE(IsWindowEnabled(page));
            // Taps on the page behind the box reach nothing.
            frontend.QueueClick(40, 2);
            // Queued after the stray tap, so the box is still open when that tap arrives.
            c.close(frontend);
        });
        const int answer =
            Modal([&] { return MessageBox(nullptr, u"Course save error", u"Caption", 0); });
        EXPECT_TRUE(looked);
        EXPECT_EQ(answer, BoxAnswerOk);
        EXPECT_TRUE(IsWindowEnabled(page));
        EXPECT_EQ(GetActiveWindow(), page);
        EXPECT_TRUE(Commands().empty());
        DestroyWindow(page);
    }
}

TEST_F(DialogsTest, MessageBoxWrapsALongText) {
    std::u16string text;
    for (int i = 0; i < 30; ++i)
        text += u"word" + std::u16string(1, static_cast<char16_t>(u'a' + i % 26)) + u" ";
    Look([&] {
        // 30 words of 6 cells: lines of 12 words within the 74 cells inside the margins.
        const std::string screen = Screen();
        // Twelve words take 12 * 6 - 1 = 71 cells and a thirteenth would make 77, so lines start
        // at words 0, 12 and 24, whose letters are a, m and y.
        for (const char* start :
             {"\u2502  worda wordb", "\u2502  wordm wordn", "\u2502  wordy wordz"})
            EXPECT_NE(screen.find(start), std::string::npos) << screen;
        frontend.QueueKey(Key::Enter);
    });
    Modal([&] { return MessageBox(nullptr, text.c_str(), u"Long", 0); });
}
