// The built program's colours in a real 256-colour terminal, cell by cell against colour
// goldens: the question and the answer in the text colour of the labels around them, the page,
// the buttons, the bars and the lists each in their own.

#include "tests/e2e/course_folder.h"
#include "tests/terminal/golden_colours.h"
#include "tests/terminal/tmux_session.h"

#include <gtest/gtest.h>

#include <fstream>
#include <string>

namespace {

class ScreenColoursTest : public CourseFolderTest {
protected:
    void SetUp() override {
        MakeFolder();
        if (IsSkipped() || HasFatalFailure())
            return;
        // Narrow letters only: every character is one cell, whichever entry is asked.
        std::ofstream(folder / "words.txt", std::ios::binary)
            << "dog|der Hund\ncat|die Katze\nhouse|das Haus\n";
        CommandOutput(Tool("import " + Quoted("words.vkc") + " --lesson Words < " +
                           Quoted(folder / "words.txt")));
        ASSERT_TRUE(std::filesystem::exists(folder / "words.vkc"));
    }
};

TEST_F(ScreenColoursTest, TheStudyScreensShowTheirColours) {
    TmuxSession tmux(80, 24, Program("-u DISPLAY -u WAYLAND_DISPLAY TERM=tmux-256color"));
    ASSERT_TRUE(tmux.WaitForText("words")) << tmux.ScreenText();
    tmux.SendKeys({"Enter"});
    ASSERT_TRUE(tmux.WaitForText("1. Read the question")) << tmux.ScreenText();
    // The question in black on the page's lavender, as "1. Read the question" is.
    EXPECT_TRUE(ColoursAreGolden(tmux, "learning"));
    tmux.SendKeys({"s"});
    ASSERT_TRUE(tmux.WaitFor([](const std::vector<std::string>& rows) {
        return rows.size() > 14 && rows[14].find_first_not_of(" │") != std::string::npos &&
               rows[14].find("das") + rows[14].find("die") + rows[14].find("der") !=
                   3 * std::string::npos;
    })) << tmux.ScreenText();
    EXPECT_TRUE(ColoursAreGolden(tmux, "answer_shown"));
    tmux.SendKeys({"F10", "Right", "Enter", "Enter"});
    ASSERT_TRUE(tmux.WaitForText("Rename")) << tmux.ScreenText();
    EXPECT_TRUE(ColoursAreGolden(tmux, "edit_lessons"));
    tmux.SendKeys({"F2"});
    ASSERT_TRUE(tmux.WaitForText("1. Read the question")) << tmux.ScreenText();
}

} // namespace
