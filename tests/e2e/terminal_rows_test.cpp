// The built program in a real terminal (tmux): F1 shows the help inside Varnok and Esc or F2
// closes it, a terminal too small for the screen holds the keys until it grows, and the top
// bar counts the marks.

#include "tests/terminal/tmux_session.h"

#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

namespace {

const std::string Binaries = VARNOK_BINARY_DIR;

class TerminalRowsTest : public testing::Test {
protected:
    void SetUp() override {
        if (!TmuxSession::Available())
            GTEST_SKIP() << "tmux is not installed";
        std::string pattern =
            (std::filesystem::temp_directory_path() / "varnok-rows-XXXXXX").string();
        ASSERT_NE(mkdtemp(pattern.data()), nullptr);
        folder = pattern;
        std::filesystem::create_directory(folder / "run");
        chmod((folder / "run").c_str(), 0700);
        std::ofstream(folder / "words.txt") << "eins|one\nzwei|two\ndrei|three\n";
        CommandOutput("cd " + ShellQuote(folder) + " && " + ShellQuote(Binaries + "/vkc") +
                      " import tiere.vkc --lesson Zahlen < words.txt");
        ASSERT_TRUE(std::filesystem::exists(folder / "tiere.vkc"));
    }
    void TearDown() override {
        if (!folder.empty())
            std::filesystem::remove_all(folder);
    }
    // The program in the course folder, with no desktop to open the help in.
    std::string Program() const {
        return "cd " + ShellQuote(folder) +
               " && env -u DISPLAY -u WAYLAND_DISPLAY XDG_RUNTIME_DIR=" +
               ShellQuote(folder / "run") + " " + ShellQuote(Binaries + "/varnok");
    }
    static bool RowHas(const std::vector<std::string>& rows, size_t row, const std::string& text) {
        return rows.size() > row && rows[row].find(text) != std::string::npos;
    }

    std::filesystem::path folder;
};

TEST_F(TerminalRowsTest, F1ShowsTheHelpAndEscOrF2ClosesIt) {
    TmuxSession tmux(80, 24, Program());
    ASSERT_TRUE(tmux.WaitForText("F2:quit")) << tmux.ScreenText();
    for (const char* close : {"Escape", "F2"}) {
        tmux.SendKeys({"F1"});
        ASSERT_TRUE(tmux.WaitFor([](const std::vector<std::string>& rows) {
            return RowHas(rows, 1, "Varnok Help") && RowHas(rows, 23, "Esc/F2:close");
        })) << tmux.ScreenText();
        // A link of the contents, followed by Tab and Enter.
        tmux.SendKeys({"Tab", "Enter"});
        ASSERT_TRUE(tmux.WaitFor([](const std::vector<std::string>& rows) {
            return RowHas(rows, 1, "A first session");
        })) << tmux.ScreenText();
        tmux.SendKeys({close});
        ASSERT_TRUE(tmux.WaitFor([](const std::vector<std::string>& rows) {
            return RowHas(rows, 3, "tiere") && RowHas(rows, 23, "F2:quit");
        })) << close
            << "\n"
            << tmux.ScreenText();
    }
}

TEST_F(TerminalRowsTest, ATooSmallTerminalHoldsTheKeysUntilItGrows) {
    TmuxSession tmux(80, 24, Program());
    ASSERT_TRUE(tmux.WaitForText("tiere")) << tmux.ScreenText();
    tmux.SendKeys({"Enter"});
    ASSERT_TRUE(tmux.WaitForText("1. Read the question")) << tmux.ScreenText();
    tmux.Resize(60, 20);
    ASSERT_TRUE(tmux.WaitForText("needs a terminal")) << tmux.ScreenText();
    tmux.SendKeys({"s"});
    // Nothing acts on the hidden screen: the notice stays as it was.
    const std::string notice = tmux.ScreenText();
    usleep(300 * 1000);
    EXPECT_EQ(tmux.ScreenText(), notice);
    tmux.Resize(80, 24);
    // Back at full size the held key shows the answer.
    ASSERT_TRUE(tmux.WaitFor([](const std::vector<std::string>& rows) {
        return RowHas(rows, 14, "one") || RowHas(rows, 14, "two") || RowHas(rows, 14, "three");
    })) << tmux.ScreenText();
}

TEST_F(TerminalRowsTest, TheTopBarCountsTheMarks) {
    TmuxSession tmux(80, 24, Program());
    ASSERT_TRUE(tmux.WaitForText("tiere")) << tmux.ScreenText();
    tmux.SendKeys({"Enter"});
    ASSERT_TRUE(tmux.WaitForText("tiere.vkc  3 entries: 0 known, 3 to learn")) << tmux.ScreenText();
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
