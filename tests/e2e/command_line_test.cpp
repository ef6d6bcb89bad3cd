// The program's command line as a user gives it: what each kind of argument does, and a course
// named there opening in a real terminal.

#include "tests/e2e/course_folder.h"
#include "tests/terminal/golden_screen.h"
#include "tests/terminal/tmux_session.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

namespace {

namespace fs = std::filesystem;

class CommandLineTest : public CourseFolderTest {
protected:
    void SetUp() override {
        // Most cases need no terminal; the tests that do skip without tmux themselves.
        MakeFolder(false);
        CommandOutput("cd " + Quoted(folder) + " && printf 'sun|Sonne\\n' | " +
                      Quoted(Binaries + "/vkc") + " import words.vkc --lesson Sky" +
                      " > /dev/null && cp words.vkc ./-dash.vkc && mkdir dir.vkc");
        ASSERT_TRUE(fs::exists(folder / "words.vkc"));
    }

    // Without a desktop, so that a run without a terminal is refused rather than opening a
    // window.
    std::string ProgramWithoutDesktop(const std::string& env = "") const {
        return "cd " + Quoted(folder) + " && env -u DISPLAY -u WAYLAND_DISPLAY" +
               " XDG_RUNTIME_DIR=" + Quoted(folder / "run") + " " + env + " " +
               Quoted(Binaries + "/varnok");
    }
};

} // namespace

TEST_F(CommandLineTest, EachKindOfArgumentIsAnsweredOrRefused) {
    struct Case {
        const char* arguments; // as typed in a shell
        int status;
        const char* out; // the start of stdout
        const char* err; // the start of stderr
    };
    // Without a terminal the program itself cannot start: that message shows that the
    // arguments were accepted.
    const char* const noTerminal = "varnok: standard input and output must be a terminal.";
    const char* const noWindow = "varnok: cannot open a window: ";
    const Case cases[] = {
        {"--help", 0, "Usage: varnok [--window] [FILE.vkc]\n", ""},
        {"-h", 0, "Usage: varnok [--window] [FILE.vkc]\n", ""},
        {"--window --help", 0, "Usage: varnok [--window] [FILE.vkc]\n", ""},
        {"--version", 0, "varnok 1.", ""},
        {"--verbose", 2, "", "varnok: unknown option '--verbose'\nUsage: varnok"},
        {"-", 2, "", "varnok: not a course file (FILE.vkc): '-'\nUsage: varnok"},
        {"notes.txt", 2, "", "varnok: not a course file (FILE.vkc): 'notes.txt'\nUsage:"},
        {"words.vkc words.vkc", 2, "", "varnok: one course file at most\nUsage:"},
        {"--help --version", 2, "", "varnok: one course file at most\nUsage:"},
        // A course that does not exist yet is started new: accepted where its folder exists.
        {"missing.vkc", 2, "", noTerminal},
        {"nofolder/missing.vkc", 2, "",
         "varnok: cannot open 'nofolder/missing.vkc': No such file or directory\n"},
        {"dir.vkc", 2, "", "varnok: cannot open 'dir.vkc': not a regular file\n"},
        {"", 2, "", noTerminal},
        {"words.vkc", 2, "", noTerminal},
        {"WORDS.VKC", 2, "", noTerminal}, // the extension in any case; a new course
        {"-- -dash.vkc", 2, "", noTerminal},
        // A window asked for where there is no desktop: refused, the arguments checked first.
        {"--window", 2, "", noWindow},
        {"--window words.vkc", 2, "", noWindow},
        {"words.vkc --window", 2, "", noWindow},
        {"--window missing.vkc", 2, "", noWindow},
        {"--window nofolder/missing.vkc", 2, "", "varnok: cannot open 'nofolder/missing.vkc'"},
        {"-- --window", 2, "", "varnok: not a course file (FILE.vkc): '--window'"},
        // Without a terminal on a desktop the window is chosen (here a display that is none).
        {"DISPLAY=:4242", 2, "", noWindow},
        {"WAYLAND_DISPLAY=varnok-none", 2, "", noWindow},
        {"DISPLAY=", 2, "", noTerminal},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.arguments);
        // A leading NAME=value is put in the program's environment.
        std::string arguments = c.arguments;
        std::string env;
        if (const size_t eq = arguments.find('='); eq != std::string::npos && arguments[0] != '-') {
            env = arguments;
            arguments.clear();
        }
        const std::string status = CommandOutput(ProgramWithoutDesktop(env) + " " + arguments +
                                                 " < /dev/null > out 2> err; echo $?");
        EXPECT_EQ(std::stoi(status), c.status);
        const std::string out = Read("out");
        const std::string err = Read("err");
        EXPECT_EQ(out.substr(0, std::string(c.out).size()), c.out) << out;
        EXPECT_EQ(err.substr(0, std::string(c.err).size()), c.err) << err;
        if (c.out[0] == '\0') {
            EXPECT_EQ(out, "");
        }
        if (c.err[0] == '\0') {
            EXPECT_EQ(err, "");
        }
    }
}

TEST_F(CommandLineTest, ACourseNamedOnTheCommandLineOpensAtOnce) {
    if (!TmuxSession::Available())
        GTEST_SKIP() << "tmux is not installed";
    TmuxSession tmux(80, 24, ProgramWithoutDesktop() + " words.vkc");
    ASSERT_TRUE(tmux.WaitForText("1. Read the question")) << tmux.ScreenText();
    ASSERT_TRUE(tmux.WaitForText("sun")) << tmux.ScreenText();
    EXPECT_NE(tmux.ScreenText().find("Sky"), std::string::npos) << tmux.ScreenText();
    EXPECT_TRUE(ScreenIsGolden(tmux, "named_course"));
    // The done key goes back to the course list, as after a choice from it.
    tmux.SendKeys({"F2"});
    ASSERT_TRUE(tmux.WaitFor([](const std::vector<std::string>& rows) {
        return rows.size() > 4 && rows[4].rfind("words ", 0) == 0; // after "-dash"
    })) << tmux.ScreenText();
    EXPECT_TRUE(ScreenIsGolden(tmux, "named_course_list"));
    tmux.SendKeys({"F2"});
}

TEST_F(CommandLineTest, ACourseThatDoesNotExistYetStartsNewAndIsWrittenAtItsFirstSave) {
    if (!TmuxSession::Available())
        GTEST_SKIP() << "tmux is not installed";
    {
        // Left at once: nothing was done, so nothing is written.
        TmuxSession tmux(80, 24, ProgramWithoutDesktop() + " untouched.vkc; echo ENDED; sleep 60");
        ASSERT_TRUE(tmux.WaitForText("Lesson1")) << tmux.ScreenText();
        tmux.SendKeys({"F2"});
        ASSERT_TRUE(tmux.WaitForText("words")) << tmux.ScreenText(); // the course list
        tmux.SendKeys({"F2"});
        ASSERT_TRUE(tmux.WaitForText("ENDED")) << tmux.ScreenText();
        EXPECT_FALSE(fs::exists(folder / "untouched.vkc"));
    }
    TmuxSession tmux(80, 24, ProgramWithoutDesktop() + " new.vkc");
    ASSERT_TRUE(tmux.WaitForText("Lesson1")) << tmux.ScreenText();
    EXPECT_EQ(tmux.ScreenText().find("Course loading error"), std::string::npos);
    EXPECT_FALSE(fs::exists(folder / "new.vkc"));
    // Lesson > Add Entries..., then the done key saves under the name given.
    tmux.SendKeys({"F10", "Right", "Right", "Enter", "Enter"});
    ASSERT_TRUE(tmux.WaitForText("Add entries separated by")) << tmux.ScreenText();
    tmux.Paste("moon|Mond\n");
    ASSERT_TRUE(tmux.WaitForText("moon|Mond")) << tmux.ScreenText();
    tmux.SendKeys({"F2"});
    ASSERT_TRUE(tmux.WaitForText("1. Read the question")) << tmux.ScreenText();
    tmux.SendKeys({"F2"});
    ASSERT_TRUE(tmux.WaitFor([](const std::vector<std::string>& rows) {
        for (const std::string& row : rows) {
            if (row.rfind("new ", 0) == 0)
                return true;
        }
        return false;
    })) << tmux.ScreenText();
    EXPECT_EQ(Dump("new.vkc"),
              "lesson \"Lesson1\"\nentry \"moon\" \"Mond\" 0\ncurrent 0\ndirection 1\n");
    tmux.SendKeys({"F2"});
}
