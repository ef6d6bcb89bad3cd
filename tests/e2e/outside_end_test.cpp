// The built program ended from outside in a real terminal (tmux): a closing terminal and a
// termination signal keep the marks, an untitled course goes to a recovery file; a second copy
// and a terminal that cannot show the program are refused before the terminal is touched.

#include "course_folder.h"
#include "tests/terminal/tmux_session.h"

#include <gtest/gtest.h>

#include <csignal>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <optional>
#include <string>
#include <sys/stat.h>
#include <thread>
#include <unistd.h>

namespace {

class OutsideEndTest : public CourseFolderTest {
protected:
    void SetUp() override {
        MakeFolder();
        if (IsSkipped())
            return;
        std::ofstream(folder / "words.txt") << "dog|Hund\ncat|Katze\nhouse|Haus\n";
        CommandOutput(Tool("import words.vkc --lesson Words < words.txt"));
        ASSERT_TRUE(std::filesystem::exists(folder / "words.vkc"));
    }

    // The program in the course folder; its pid, status and standard error go to files, and
    // the shell stays so that the terminal can be looked at afterwards.
    std::string Program(const std::string& name, const std::string& env = "") const {
        const std::string inner = "echo $$ > " + name +
                                  ".pid; exec env XDG_RUNTIME_DIR=" + Quoted(folder / "run") + " " +
                                  env + " " + Quoted(Binaries + "/varnok") + " 2> " + name + ".err";
        return "cd " + Quoted(folder) + " && sh -c " + ShellQuote(inner) + "; echo $? > " + name +
               ".status; sleep 600";
    }
    static bool Ready(const TmuxSession& tmux) {
        return tmux.WaitFor([](const std::vector<std::string>& rows) {
            return rows.size() > 3 && rows[3].rfind("words ", 0) == 0;
        });
    }
    // Opens the course and marks two questions Excellent.
    static void MarkTwo(const TmuxSession& tmux) {
        tmux.SendKeys({"Enter"});
        ASSERT_TRUE(tmux.WaitForText("1. Read the question")) << tmux.ScreenText();
        for (int i = 0; i < 2; ++i) {
            const std::string before = tmux.Screen()[6];
            tmux.SendKeys({"e"});
            ASSERT_TRUE(tmux.WaitFor([&](const std::vector<std::string>& rows) {
                return rows[6] != before;
            })) << tmux.ScreenText();
        }
    }
    std::string Dump() const { return CommandOutput(Tool("dump words.vkc")); }
    static int Count(const std::string& text, const std::string& part) {
        int count = 0;
        for (size_t at = text.find(part); at != std::string::npos; at = text.find(part, at + 1))
            ++count;
        return count;
    }
    std::vector<std::string> RecoveryFiles() const {
        std::vector<std::string> names;
        for (const auto& item : std::filesystem::directory_iterator(folder))
            if (item.path().filename().string().rfind("varnok-recovered-", 0) == 0)
                names.push_back(item.path().filename().string());
        return names;
    }
};

TEST_F(OutsideEndTest, AClosingTerminalOrASignalKeepsTheMarks) {
    const struct {
        const char* how;
        int signal; // 0: the terminal closes (its tmux server ends)
        int status; // as the shell sees it; -1: the shell closes with the terminal
    } cases[] = {
        {"terminal closed", 0, -1},
        {"terminate signal", SIGTERM, 128 + SIGTERM},
        {"hang-up signal", SIGHUP, 128 + SIGHUP},
        {"interrupt signal", SIGINT, 128 + SIGINT},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.how);
        // The status of the case before must not pass for this one's.
        CommandOutput("rm -f " + Quoted(folder / "words.vkc") + " " +
                      Quoted(folder / "one.status") + " && " +
                      Tool("import words.vkc --lesson Words < words.txt"));
        auto tmux = std::make_unique<TmuxSession>(80, 24, Program("one"));
        ASSERT_TRUE(Ready(*tmux)) << tmux->ScreenText();
        MarkTwo(*tmux);
        if (c.signal == 0)
            tmux.reset();
        else
            kill(std::stoi(Read("one.pid")), c.signal);
        ASSERT_TRUE(WaitUntil([&] { return Count(Dump(), " 100\n") == 2; })) << Dump();
        EXPECT_TRUE(RecoveryFiles().empty());
        if (c.status >= 0) {
            ASSERT_TRUE(WaitUntil([&] { return !Read("one.status").empty(); }));
            EXPECT_EQ(std::stoi(Read("one.status")), c.status);
            EXPECT_EQ(tmux->Display("#{alternate_on}#{mouse_any_flag}"), "00");
            EXPECT_EQ(Read("one.err"), "");
        }
    }
}

TEST_F(OutsideEndTest, AnUntitledCourseGoesToARecoveryFileInTheStartFolder) {
    auto tmux = std::make_unique<TmuxSession>(80, 24, Program("one"));
    ASSERT_TRUE(Ready(*tmux)) << tmux->ScreenText();
    // New from the list's menu bar, then Lesson > Add Entries... with one line.
    tmux->SendKeys({"F10", "Enter"});
    ASSERT_TRUE(tmux->WaitForText("1. Read the question")) << tmux->ScreenText();
    tmux->SendKeys({"F10", "Right", "Right", "Enter", "Enter"});
    ASSERT_TRUE(tmux->WaitFor([](const std::vector<std::string>& rows) {
        return rows.size() == 24 && rows[23].find("F2") != std::string::npos &&
               rows[2].find("Lesson1") == std::string::npos;
    })) << tmux->ScreenText();
    tmux->Paste("sun|Sonne");
    tmux->SendKeys({"F2"});
    ASSERT_TRUE(tmux->WaitForText("sun")) << tmux->ScreenText();
    kill(std::stoi(Read("one.pid")), SIGTERM);
    ASSERT_TRUE(WaitUntil([&] { return !Read("one.status").empty(); })) << tmux->ScreenText();
    EXPECT_EQ(std::stoi(Read("one.status")), 128 + SIGTERM);
    const std::vector<std::string> files = RecoveryFiles();
    ASSERT_EQ(files.size(), 1u);
    EXPECT_NE(CommandOutput(Tool("dump " + files[0])).find("entry \"sun\" \"Sonne\" 0"),
              std::string::npos);
    // Where it went is said once the terminal is back.
    EXPECT_NE(Read("one.err").find("the course was kept in " + folder.string() + "/" + files[0]),
              std::string::npos)
        << Read("one.err");
}

TEST_F(OutsideEndTest, ACourseChangedOnDiskIsLeftAloneAndTheMarksGoToARecoveryFile) {
    // Listed after words, which stays the first course of the list.
    std::ofstream(folder / "other.txt") << "sun|Sonne\n";
    CommandOutput(Tool("import x-other.vkc --lesson Other < other.txt"));
    const std::string theirs = CommandOutput(Tool("dump x-other.vkc"));
    const struct {
        const char* how;
        int signal;
        bool answeredNo; // the save's question about the change was answered No first
        bool relinked;   // the course is a link, pointed at another file meanwhile
    } cases[] = {
        {"terminate signal after a copy over it", SIGTERM, false, false},
        {"hang-up signal after a copy over it", SIGHUP, false, false},
        {"interrupt signal after its link was re-pointed", SIGINT, false, true},
        {"terminate signal after the learner said No", SIGTERM, true, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.how);
        for (const std::string& name : RecoveryFiles())
            std::filesystem::remove(folder / name);
        CommandOutput("cd " + Quoted(folder) + " && rm -f words.vkc shared.vkc && " +
                      Tool("import words.vkc --lesson Words < words.txt"));
        if (c.relinked) {
            std::filesystem::rename(folder / "words.vkc", folder / "own.data");
            std::filesystem::create_symlink("own.data", folder / "words.vkc");
        }
        auto tmux = std::make_unique<TmuxSession>(80, 24, Program("one"));
        ASSERT_TRUE(Ready(*tmux)) << tmux->ScreenText();
        MarkTwo(*tmux);
        if (c.relinked) {
            std::filesystem::remove(folder / "words.vkc");
            std::filesystem::create_symlink("x-other.vkc", folder / "words.vkc");
        } else {
            std::filesystem::copy_file(folder / "x-other.vkc", folder / "words.vkc",
                                       std::filesystem::copy_options::overwrite_existing);
        }
        if (c.answeredNo) {
            tmux->SendKeys({"F10", "Enter", "Down", "Enter"}); // File > Save
            ASSERT_TRUE(tmux->WaitForText("was changed on disk")) << tmux->ScreenText();
            tmux->SendKeys({"n"});
            ASSERT_TRUE(tmux->WaitForText("1. Read the question")) << tmux->ScreenText();
        }
        const std::string ownBefore = c.relinked ? CommandOutput(Tool("dump own.data")) : "";
        kill(std::stoi(Read("one.pid")), c.signal);
        ASSERT_TRUE(WaitUntil([&] { return !Read("one.status").empty(); })) << tmux->ScreenText();
        EXPECT_EQ(std::stoi(Read("one.status")), 128 + c.signal);
        EXPECT_EQ(Dump(), theirs);
        EXPECT_EQ(CommandOutput(Tool("dump x-other.vkc")), theirs);
        if (c.relinked) {
            EXPECT_EQ(CommandOutput(Tool("dump own.data")), ownBefore);
        }
        const std::vector<std::string> files = RecoveryFiles();
        ASSERT_EQ(files.size(), 1u);
        EXPECT_EQ(Count(CommandOutput(Tool("dump " + files[0])), " 100\n"), 2);
        EXPECT_NE(Read("one.err").find("was changed on disk by another program"), std::string::npos)
            << Read("one.err");
        EXPECT_NE(Read("one.err").find(folder.string() + "/" + files[0]), std::string::npos);
        tmux.reset();
        std::filesystem::remove(folder / "one.status");
        std::filesystem::remove(folder / "own.data");
    }
}

TEST_F(OutsideEndTest, ASecondCopySaysWhyItEndsAndLeavesTheTerminalAlone) {
    TmuxSession first(80, 24, Program("one"));
    ASSERT_TRUE(Ready(first)) << first.ScreenText();
    // Edit Lessons open in the first copy: a second copy's request must not bring the page
    // with its menu bar forward over the dialog.
    first.SendKeys({"Enter"});
    ASSERT_TRUE(first.WaitForText("1. Read the question")) << first.ScreenText();
    first.SendKeys({"F10", "Right", "Enter", "Enter"});
    ASSERT_TRUE(first.WaitForText("Rename")) << first.ScreenText();
    const std::string before = first.ScreenText();

    TmuxSession second(80, 24, Program("two"));
    ASSERT_TRUE(WaitUntil([&] { return !Read("two.status").empty(); })) << second.ScreenText();
    EXPECT_EQ(std::stoi(Read("two.status")), 1);
    EXPECT_EQ(Read("two.err"), "Varnok is already running for this user\n");
    // Not a byte for the terminal: no screen switch, no modes, nothing on the screen.
    EXPECT_EQ(second.Display("#{alternate_on}#{mouse_any_flag}#{mouse_sgr_flag}"), "000");
    EXPECT_EQ(second.ScreenText(true).find("\x1b"), std::string::npos) << second.ScreenText(true);

    // The running copy is only raised: Tab and Shift+Tab, typed after the second copy ended,
    // move the focus away and back, and then its screen is the very one it showed before.
    first.SendKeys({"Tab"});
    ASSERT_TRUE(WaitUntil([&] { return first.ScreenText() != before; })) << first.ScreenText();
    first.SendKeys({"BTab"});
    EXPECT_TRUE(WaitUntil([&] { return first.ScreenText() == before; })) << first.ScreenText();
    first.SendKeys({"Escape"});
    ASSERT_TRUE(first.WaitForText("1. Read the question")) << first.ScreenText();
    kill(std::stoi(Read("one.pid")), SIGTERM);
    EXPECT_TRUE(WaitUntil([&] { return !Read("one.status").empty(); }));
}

TEST_F(OutsideEndTest, ATerminalThatCannotShowTheProgramIsRefused) {
    TmuxSession tmux(80, 24, Program("one", "TERM=dumb"));
    ASSERT_TRUE(WaitUntil([&] { return !Read("one.status").empty(); })) << tmux.ScreenText();
    EXPECT_EQ(std::stoi(Read("one.status")), 2);
    EXPECT_EQ(Read("one.err"), "varnok: the terminal type \"dumb\" cannot show Varnok: it cannot "
                               "place the cursor or clear the screen\n");
    EXPECT_EQ(tmux.Display("#{alternate_on}#{mouse_any_flag}"), "00");
}

} // namespace
