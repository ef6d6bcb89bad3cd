// The built program in a real terminal: a whole learning session driven by keys and a paste
// through tmux, checked on the screen and, after Exit, in the course files with the tool.

#include "tests/e2e/course_folder.h"
#include "tests/terminal/golden_screen.h"
#include "tests/terminal/tmux_session.h"

#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <set>
#include <string>
#include <vector>

namespace {

// The text inside a boxed field on a screen row: between its left border and its padding.
std::string FieldText(const std::string& row) {
    const std::string bar = "│";
    size_t start = row.find(bar);
    start = row.find(bar, start + bar.size());
    if (start == std::string::npos)
        return {};
    start += bar.size();
    size_t end = row.find(bar, start);
    std::string text = row.substr(start, end - start);
    while (!text.empty() && text.back() == ' ')
        text.pop_back();
    return text;
}

// Question and answer of each entry of the course, as the screen shows them.
const std::map<std::string, std::string> Entries = {
    {"die Straße", "the street"},
    {"вода", "water"},
    {"θάλασσα", "sea"},
    {"猫", "cat"},
    {"😀", "smile"},
    {"esc␛ape", "escape"},
};

class SessionTest : public CourseFolderTest {
protected:
    void SetUp() override {
        MakeFolder();
        if (IsSkipped() || HasFatalFailure())
            return;
        std::ofstream(folder / "words.txt", std::ios::binary)
            << "die Straße|the street\nвода|water\nθάλασσα|sea\n猫|cat\n😀|smile\n"
               "esc\x1b"
               "ape|escape\n";
        CommandOutput(Tool("import " + Quoted("words.vkc") + " --lesson Words < " +
                           Quoted(folder / "words.txt")));
        ASSERT_TRUE(std::filesystem::exists(folder / "words.vkc"));
    }
};

} // namespace

TEST_F(SessionTest, LearnAddRenameSaveAsAndExit) {
    TmuxSession tmux(80, 24, Program());
    // The course list names the file without its extension.
    ASSERT_TRUE(tmux.WaitFor([](const std::vector<std::string>& rows) {
        return rows.size() > 3 && rows[3].rfind("words ", 0) == 0;
    })) << tmux.ScreenText();
    EXPECT_TRUE(ScreenIsGolden(tmux, "course_list"));

    // Open the course from the list.
    tmux.SendKeys({"Enter"});
    ASSERT_TRUE(tmux.WaitForText("Words")) << tmux.ScreenText();
    ASSERT_TRUE(tmux.WaitForText("1. Read the question")) << tmux.ScreenText();
    EXPECT_TRUE(ScreenIsGolden(tmux, "learning"));

    // The answer of the entry asked.
    auto question = [&] { return FieldText(tmux.Screen()[6]); };
    const std::string first = question();
    ASSERT_EQ(Entries.count(first), 1u) << tmux.ScreenText();
    tmux.SendKeys({"s"});
    ASSERT_TRUE(tmux.WaitFor([&](const std::vector<std::string>& rows) {
        return FieldText(rows[14]) == Entries.at(first);
    })) << tmux.ScreenText();
    EXPECT_TRUE(ScreenIsGolden(tmux, "answer_shown"));

    // Every entry marked Excellent, each asked once, until the lesson is exhausted.
    std::set<std::string> asked;
    for (size_t i = 0; i < Entries.size(); ++i) {
        const std::string text = question();
        ASSERT_EQ(Entries.count(text), 1u) << tmux.ScreenText();
        EXPECT_TRUE(asked.insert(text).second) << text << " asked twice";
        tmux.SendKeys({"e"});
        ASSERT_TRUE(tmux.WaitFor([&](const std::vector<std::string>& rows) {
            return FieldText(rows[6]) != text;
        })) << tmux.ScreenText();
    }
    ASSERT_TRUE(tmux.WaitForText("Entries exhausted!")) << tmux.ScreenText();
    EXPECT_TRUE(ScreenIsGolden(tmux, "exhausted"));

    // Lesson > Reset asks again.
    tmux.SendKeys({"F10", "Right", "Right", "Enter"});
    EXPECT_TRUE(ScreenIsGolden(tmux, "lesson_menu"));
    tmux.SendKeys({"Down", "Enter"});
    ASSERT_TRUE(tmux.WaitFor([&](const std::vector<std::string>& rows) {
        return Entries.count(FieldText(rows[6])) == 1;
    })) << tmux.ScreenText();

    // Lesson > Add Entries..., two lines pasted at once.
    tmux.SendKeys({"F10", "Right", "Right", "Enter", "Enter"});
    ASSERT_TRUE(tmux.WaitForText("Add entries separated by")) << tmux.ScreenText();
    tmux.Paste("Brot|bread\nκαλημέρα|good morning\n");
    ASSERT_TRUE(tmux.WaitForText("καλημέρα|good morning")) << tmux.ScreenText();
    EXPECT_TRUE(ScreenIsGolden(tmux, "add_entries"));
    tmux.SendKeys({"F2"});
    ASSERT_TRUE(tmux.WaitForText("1. Read the question")) << tmux.ScreenText();

    // Course > Edit Lessons..., the lesson renamed.
    tmux.SendKeys({"F10", "Right", "Enter", "Enter"});
    ASSERT_TRUE(tmux.WaitForText("Rename")) << tmux.ScreenText();
    tmux.SendKeys({"r", "End"});
    for (int i = 0; i < 5; ++i)
        tmux.SendKeys({"BSpace"});
    tmux.SendKeys({"Wörter", "Enter"});
    ASSERT_TRUE(tmux.WaitForText("Wörter")) << tmux.ScreenText();
    EXPECT_TRUE(ScreenIsGolden(tmux, "edit_lessons"));
    tmux.SendKeys({"F2"});
    ASSERT_TRUE(tmux.WaitForText("1. Read the question")) << tmux.ScreenText();

    // File > Save As... under a new name.
    tmux.SendKeys({"F10", "Enter", "Down", "Down", "Enter"});
    ASSERT_TRUE(tmux.WaitForText("Save Course As")) << tmux.ScreenText();
    tmux.SendKeys({"End"}); // the proposed name is replaced from its end
    for (int i = 0; i < 40; ++i)
        tmux.SendKeys({"BSpace"});
    tmux.SendKeys({"wörter.vkc"});
    EXPECT_TRUE(ScreenIsGolden(tmux, "save_as"));
    tmux.SendKeys({"Enter"});
    ASSERT_TRUE(tmux.WaitForText("1. Read the question")) << tmux.ScreenText();

    // File > Exit.
    tmux.SendKeys({"F10", "Enter", "Up", "Enter"});
    ASSERT_TRUE(tmux.WaitFor([&](const std::vector<std::string>&) {
        return std::filesystem::exists(folder / "status");
    }));
    std::ifstream status(folder / "status");
    int code = -1;
    status >> code;
    EXPECT_EQ(code, 0);

    const std::string saved = Dump("wörter.vkc");
    for (const char* line :
         {"lesson \"Wörter\"", "entry \"die Straße\" \"the street\" 0",
          "entry \"вода\" \"water\" 0", "entry \"θάλασσα\" \"sea\" 0", "entry \"猫\" \"cat\" 0",
          "entry \"😀\" \"smile\" 0", "entry \"esc\\u001Bape\" \"escape\" 0",
          "entry \"Brot\" \"bread\" 0", "entry \"καλημέρα\" \"good morning\" 0"})
        EXPECT_NE(saved.find(line), std::string::npos) << line << "\n" << saved;
    // The file that was opened is untouched: the session saved under the new name only.
    const std::string original = Dump("words.vkc");
    EXPECT_NE(original.find("lesson \"Words\""), std::string::npos) << original;
    EXPECT_EQ(original.find("Brot"), std::string::npos) << original;
}
