// The built program in a real terminal (tmux): F1 shows the help inside Varnok and Esc or F2
// closes it, a terminal too small for the screen holds the keys until it grows, and the top
// bar counts the marks.

#include "tests/e2e/course_folder.h"
#include "tests/terminal/golden_screen.h"
#include "tests/terminal/tmux_session.h"

#include <gtest/gtest.h>

#include <algorithm>

#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

namespace {

class TerminalRowsTest : public CourseFolderTest {
protected:
    void SetUp() override {
        MakeFolder();
        if (IsSkipped() || HasFatalFailure())
            return;
        std::ofstream(folder / "words.txt") << "eins|one\nzwei|two\ndrei|three\n";
        CommandOutput(Tool("import tiere.vkc --lesson Zahlen < words.txt"));
        ASSERT_TRUE(std::filesystem::exists(folder / "tiere.vkc"));
    }
};

TEST_F(TerminalRowsTest, F1ShowsTheHelpAndEscOrF2ClosesIt) {
    TmuxSession tmux(80, 24, ProgramWithoutDesktop());
    ASSERT_TRUE(tmux.WaitForText("F2:quit")) << tmux.ScreenText();
    for (const char* close : {"Escape", "F2"}) {
        // F1 opens the help at the section of the page in use; Home goes to its top.
        tmux.SendKeys({"F1"});
        ASSERT_TRUE(tmux.WaitFor([](const std::vector<std::string>& rows) {
            return RowHas(rows, 1, "The course list") && RowHas(rows, 23, "Esc/F2:close");
        })) << tmux.ScreenText();
        tmux.SendKeys({"Home"});
        ASSERT_TRUE(tmux.WaitFor([](const std::vector<std::string>& rows) {
            return RowHas(rows, 1, "Varnok Help");
        })) << tmux.ScreenText();
        EXPECT_TRUE(ScreenIsGolden(tmux, "help_contents"));
        // A link of the contents, followed by Tab and Enter.
        tmux.SendKeys({"Tab", "Enter"});
        ASSERT_TRUE(tmux.WaitFor([](const std::vector<std::string>& rows) {
            return RowHas(rows, 1, "A first session");
        })) << tmux.ScreenText();
        EXPECT_TRUE(ScreenIsGolden(tmux, "help_first_session"));
        tmux.SendKeys({close});
        ASSERT_TRUE(tmux.WaitFor([](const std::vector<std::string>& rows) {
            return RowHas(rows, 3, "tiere") && RowHas(rows, 23, "F2:quit");
        })) << close
            << "\n"
            << tmux.ScreenText();
        EXPECT_TRUE(ScreenIsGolden(tmux, "help_closed"));
    }
}

TEST_F(TerminalRowsTest, ATooSmallTerminalHoldsTheKeysUntilItGrows) {
    TmuxSession tmux(80, 24, ProgramWithoutDesktop());
    ASSERT_TRUE(tmux.WaitForText("tiere")) << tmux.ScreenText();
    tmux.SendKeys({"Enter"});
    ASSERT_TRUE(tmux.WaitForText("1. Read the question")) << tmux.ScreenText();
    tmux.Resize(60, 20);
    ASSERT_TRUE(tmux.WaitForText("needs a terminal")) << tmux.ScreenText();
    tmux.SendKeys({"s"});
    // Nothing acts on the hidden screen: once a later change of size shows, the terminal still
    // holds the notice alone, written for the new size.
    tmux.Resize(70, 20);
    ASSERT_TRUE(tmux.WaitForText("this one is 70 x 20")) << tmux.ScreenText();
    const std::vector<std::string> rows = tmux.Screen();
    EXPECT_EQ(std::count_if(rows.begin(), rows.end(),
                            [](const std::string& row) {
                                return row.find_first_not_of(' ') != std::string::npos;
                            }),
              1)
        << tmux.ScreenText();
    tmux.Resize(80, 24);
    // Back at full size the held key shows the answer.
    ASSERT_TRUE(tmux.WaitFor([](const std::vector<std::string>& rows) {
        return RowHas(rows, 14, "one") || RowHas(rows, 14, "two") || RowHas(rows, 14, "three");
    })) << tmux.ScreenText();
}

// A tmux pane of an 80 x 24 terminal has 23 rows: the page runs there, keeping its bottom row.
TEST_F(TerminalRowsTest, AnEightyByTwentyThreePaneRunsThePage) {
    TmuxSession tmux(80, 23, ProgramWithoutDesktop());
    ASSERT_TRUE(tmux.WaitFor([](const std::vector<std::string>& rows) {
        return RowHas(rows, 3, "tiere") && RowHas(rows, 22, "F2:quit");
    })) << tmux.ScreenText();
    tmux.SendKeys({"Enter"});
    ASSERT_TRUE(tmux.WaitFor([](const std::vector<std::string>& rows) {
        return RowHas(rows, 12, "Show answer") && RowHas(rows, 22, "F10:menu");
    })) << tmux.ScreenText();
    EXPECT_EQ(tmux.ScreenText().find("needs a terminal"), std::string::npos);
    tmux.SendKeys({"s"});
    ASSERT_TRUE(tmux.WaitFor([](const std::vector<std::string>& rows) {
        return RowHas(rows, 14, "one") || RowHas(rows, 14, "two") || RowHas(rows, 14, "three");
    })) << tmux.ScreenText();
    // A tap on a row below the one left out lands on the row it shows: the menu bar's File.
    tmux.SendBytes("\x1b[<0;3;23M\x1b[<0;3;23m");
    ASSERT_TRUE(tmux.WaitForText("Exit")) << tmux.ScreenText();
    // The popup stands a row higher than at 24 rows, so that its bottom frame line shows.
    const std::vector<std::string> rows = tmux.Screen();
    EXPECT_TRUE(RowHas(rows, 20, "\u2502  Exit") && RowHas(rows, 21, "\u2514\u2500"))
        << tmux.ScreenText();
}

TEST_F(TerminalRowsTest, TheTopBarCountsTheMarks) {
    TmuxSession tmux(80, 24, ProgramWithoutDesktop());
    ASSERT_TRUE(tmux.WaitForText("tiere")) << tmux.ScreenText();
    tmux.SendKeys({"Enter"});
    ASSERT_TRUE(tmux.WaitForText("tiere.vkc  A -> B  3 entries: 0 known, 3 to learn"))
        << tmux.ScreenText();
    tmux.SendKeys({"e"});
    ASSERT_TRUE(tmux.WaitForText("3 entries: 1 known, 2 to learn")) << tmux.ScreenText();
    tmux.SendKeys({"b"});
    tmux.SendKeys({"e"});
    ASSERT_TRUE(tmux.WaitForText("3 entries: 2 known, 1 to learn")) << tmux.ScreenText();
    // File > Save says so on the bottom row.
    tmux.SendKeys({"F10", "Enter", "Down", "Enter"});
    ASSERT_TRUE(tmux.WaitForText("Saved tiere.vkc")) << tmux.ScreenText();
}

} // namespace
