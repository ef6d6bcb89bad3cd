// The built program in a real terminal: Ctrl and Alt chords and whole characters in the edit
// boxes of Add Entries and Rename, checked in the saved course with the tool.

#include "tests/e2e/course_folder.h"
#include "tests/terminal/golden_screen.h"
#include "tests/terminal/tmux_session.h"

#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

namespace {

class EditKeysTest : public CourseFolderTest {
protected:
    void SetUp() override {
        MakeFolder();
        if (IsSkipped() || HasFatalFailure())
            return;
        std::ofstream(folder / "words.txt", std::ios::binary) << "Haus|house\n";
        CommandOutput(Tool("import words.vkc --lesson Words < words.txt"));
        ASSERT_TRUE(std::filesystem::exists(folder / "words.vkc"));
    }
};

} // namespace

TEST_F(EditKeysTest, ChordsNeverTypeAndCharactersStayWhole) {
    TmuxSession tmux(80, 24, Program());
    ASSERT_TRUE(tmux.WaitForText("words")) << tmux.ScreenText();
    tmux.SendKeys({"Enter"});
    ASSERT_TRUE(tmux.WaitForText("1. Read the question")) << tmux.ScreenText();

    // Lesson > Add Entries...
    tmux.SendKeys({"F10", "Right", "Right", "Enter", "Enter"});
    ASSERT_TRUE(tmux.WaitForText("Add entries separated by")) << tmux.ScreenText();
    // Each line: what is typed and pressed, then what the line must hold.
    const std::vector<std::vector<std::string>> lines = {
        // The chords of the report type nothing; Alt+B goes back a word, where "die " goes.
        {"cat|Katze", "C-a", "C-e", "C-b", "C-f", "C-k", "M-x", "M-b", "die "},
        // Undo takes typing back a word at a time, redo makes it again.
        {"Maus|the mice", "C-z", "mouse", "C-z", "C-y"},
        // Three Right keys cross "naï" whose accent is a mark of its own.
        {"nai\xcc\x88x", "Home", "Right", "Right", "Right", "ve", "End", "BSpace", "|naive"},
        // Backspace takes a letter with its accent, and a whole flag.
        {"cafe\xcc\x81", "BSpace", "e|coffee"},
        {"Flagge\xf0\x9f\x87\xa9\xf0\x9f\x87\xaa\xf0\x9f\x87\xab\xf0\x9f\x87\xb7", "BSpace",
         "|flag"},
        // Ctrl+W deletes the word before the caret; a cut line comes back by Ctrl+V.
        {"Hund|the dog", "C-w", "hound"},
        {"Igel|hedgehog", "S-Home", "C-x", "C-v"},
    };
    for (const std::vector<std::string>& keys : lines) {
        for (const std::string& key : keys)
            tmux.SendKeys({key});
        tmux.SendKeys({"End", "Enter"});
    }
    tmux.Paste("Brot|bread\n");
    ASSERT_TRUE(tmux.WaitForText("Brot|bread")) << tmux.ScreenText();
    // Every line as typed, its marks and flags whole on the screen.
    EXPECT_TRUE(ScreenIsGolden(tmux, "edit_keys_lines"));
    tmux.SendKeys({"F2"});
    ASSERT_TRUE(tmux.WaitForText("1. Read the question")) << tmux.ScreenText();

    // Course > Edit Lessons..., Rename: Ctrl+A selects the name, typing replaces it.
    tmux.SendKeys({"F10", "Right", "Enter", "Enter"});
    ASSERT_TRUE(tmux.WaitForText("Rename")) << tmux.ScreenText();
    tmux.SendKeys({"r", "End", "C-a", "Tiere", "Enter"});
    ASSERT_TRUE(tmux.WaitForText("Tiere")) << tmux.ScreenText();
    EXPECT_TRUE(ScreenIsGolden(tmux, "edit_keys_renamed"));
    tmux.SendKeys({"F2"});
    ASSERT_TRUE(tmux.WaitForText("1. Read the question")) << tmux.ScreenText();

    // File > Save, then what the file holds.
    tmux.SendKeys({"F10", "Enter", "Down", "Enter"});
    std::string saved;
    ASSERT_TRUE(tmux.WaitFor([&](const std::vector<std::string>&) {
        saved = CommandOutput(Tool("dump words.vkc"));
        return saved.find("Tiere") != std::string::npos;
    })) << saved;
    for (const char* line : {
             "entry \"cat\" \"die Katze\" 0",
             "entry \"Maus\" \"the mouse\" 0",
             "entry \"nai\xcc\x88ve\" \"naive\" 0",
             "entry \"cafe\" \"coffee\" 0",
             "entry \"Flagge\xf0\x9f\x87\xa9\xf0\x9f\x87\xaa\" \"flag\" 0",
             "entry \"Hund\" \"the hound\" 0",
             "entry \"Igel\" \"hedgehog\" 0",
             "entry \"Brot\" \"bread\" 0",
         })
        EXPECT_NE(saved.find(line), std::string::npos) << line << "\n" << saved;
    EXPECT_EQ(saved.find("Katzea"), std::string::npos) << saved;
}

// A copy or a cut in an edit box reaches the terminal's clipboard (tmux takes it into a buffer
// with set-clipboard on).
TEST_F(EditKeysTest, CopyAndCutReachTheTerminalsClipboard) {
    TmuxSession tmux(80, 24, Program());
    tmux.Command("set-option -s set-clipboard on");
    ASSERT_TRUE(tmux.WaitForText("words")) << tmux.ScreenText();
    tmux.SendKeys({"Enter"});
    ASSERT_TRUE(tmux.WaitForText("1. Read the question")) << tmux.ScreenText();
    tmux.SendKeys({"F10", "Right", "Right", "Enter", "Enter"});
    ASSERT_TRUE(tmux.WaitForText("Add entries separated by")) << tmux.ScreenText();
    const struct {
        const char* text;
        const char* chord;
    } cases[] = {{"Eis|ice", "C-c"}, {"Schnee|snow", "C-x"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.chord);
        tmux.SendKeys({c.text, "C-a", c.chord});
        ASSERT_TRUE(tmux.WaitFor([&](const std::vector<std::string>&) {
            return tmux.Command("show-buffer") == c.text;
        })) << tmux.Command("show-buffer");
    }
    tmux.SendKeys({"Escape"});
}
