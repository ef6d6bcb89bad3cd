// The built program in a real terminal asks before it replaces a file: Save As onto another
// course, and a save over a course that another program changed. Meanwhile the tool refuses
// the course that the program holds.

#include "tests/e2e/course_folder.h"
#include "tests/terminal/golden_screen.h"
#include "tests/terminal/tmux_session.h"

#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

namespace {

class SaveQuestionsTest : public CourseFolderTest {
protected:
    void SetUp() override {
        MakeFolder();
        if (IsSkipped() || HasFatalFailure())
            return;
        std::ofstream(folder / "a.txt") << "Hund|dog\n";
        std::ofstream(folder / "b.txt") << "Katze|cat\n";
        CommandOutput(Tool("import a-words.vkc < a.txt"));
        CommandOutput(Tool("import b-other.vkc < b.txt"));
    }
};

} // namespace

TEST_F(SaveQuestionsTest, SaveAsAndAChangeOnDiskAskFirst) {
    TmuxSession tmux(80, 24, Program());
    ASSERT_TRUE(tmux.WaitForText("b-other")) << tmux.ScreenText();
    tmux.SendKeys({"Enter"}); // a-words, the first course of the list
    ASSERT_TRUE(tmux.WaitForText("1. Read the question")) << tmux.ScreenText();

    // The tool leaves the open course alone.
    const std::string refused = CommandOutput(Tool("import a-words.vkc < b.txt 2>&1; echo $?"));
    EXPECT_NE(refused.find("is open in Varnok"), std::string::npos) << refused;
    EXPECT_EQ(Dump("a-words.vkc").find("Katze"), std::string::npos);

    // Save As onto b-other: No returns to the dialog, Yes replaces.
    tmux.SendKeys({"F10", "Enter", "Down", "Down", "Enter"});
    ASSERT_TRUE(tmux.WaitForText("Save Course As")) << tmux.ScreenText();
    tmux.SendKeys({"End"});
    for (int i = 0; i < 20; ++i)
        tmux.SendKeys({"BSpace"});
    tmux.SendKeys({"b-other.vkc", "Enter"});
    ASSERT_TRUE(tmux.WaitForText("b-other.vkc already exists.")) << tmux.ScreenText();
    EXPECT_TRUE(ScreenIsGolden(tmux, "replace_question"));
    tmux.SendKeys({"n"});
    ASSERT_TRUE(tmux.WaitFor([](const std::vector<std::string>& rows) {
        std::string all;
        for (const std::string& row : rows)
            all += row;
        return all.find("already exists") == std::string::npos &&
               all.find("Save Course As") != std::string::npos;
    })) << tmux.ScreenText();
    EXPECT_NE(Dump("b-other.vkc").find("Katze"), std::string::npos);
    tmux.SendKeys({"Enter"});
    ASSERT_TRUE(tmux.WaitForText("b-other.vkc already exists.")) << tmux.ScreenText();
    tmux.SendKeys({"y"});
    ASSERT_TRUE(tmux.WaitForText("1. Read the question")) << tmux.ScreenText();
    EXPECT_NE(Dump("b-other.vkc").find("Hund"), std::string::npos);

    // Another program writes b-other: Save asks, No keeps the other program's file.
    CommandOutput("cd " + Quoted(folder) + " && printf 'x' >> b-other.vkc");
    tmux.SendKeys({"F10", "Enter", "Down", "Enter"});
    ASSERT_TRUE(tmux.WaitForText("b-other.vkc was changed on disk")) << tmux.ScreenText();
    EXPECT_TRUE(ScreenIsGolden(tmux, "changed_on_disk"));
    tmux.SendKeys({"n"});
    ASSERT_TRUE(tmux.WaitForText("1. Read the question")) << tmux.ScreenText();
    const auto grown = std::filesystem::file_size(folder / "b-other.vkc");

    // Exit asks again, the same question; Yes saves over it and ends.
    tmux.SendKeys({"F10", "Enter", "Up", "Enter"});
    ASSERT_TRUE(tmux.WaitForText("b-other.vkc was changed on disk")) << tmux.ScreenText();
    EXPECT_TRUE(ScreenIsGolden(tmux, "changed_on_disk"));
    tmux.SendKeys({"y"});
    ASSERT_TRUE(tmux.WaitFor([&](const std::vector<std::string>&) {
        return std::filesystem::exists(folder / "status");
    }));
    EXPECT_EQ(std::filesystem::file_size(folder / "b-other.vkc"), grown - 1);
    EXPECT_NE(Dump("b-other.vkc").find("Hund"), std::string::npos);
}
