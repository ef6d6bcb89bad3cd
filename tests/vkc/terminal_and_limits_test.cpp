// The tool beside the program and the system: a course the program holds, the file-size
// limit, and export to a terminal.

#include <fcntl.h>
#include <gtest/gtest.h>
#include <spawn.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <termios.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <string>

#include "platform/system/file_hold.h"
#include "platform/system/utf.h"
#include "tests/vkc/run_tool.h"
#include "tools/vkc/visible_text.h"

extern char** environ;

namespace {

// Returns what WriteVisible leaves in a buffer.
std::string Visible(std::string_view text) {
    OutBuffer out(nullptr);
    WriteVisible(text, out);
    return std::string(out.Pending());
}

// Runs vkc with its stdout on a terminal (a pseudo-terminal that passes bytes unchanged) and
// returns what reached the terminal; its stderr goes to errPath.
std::string RunToolOnTerminal(const std::vector<std::string>& args,
                              const std::string& errPath = "/dev/null") {
    int master = ::posix_openpt(O_RDWR | O_NOCTTY);
    if (master < 0 || ::grantpt(master) != 0 || ::unlockpt(master) != 0)
        return "no terminal";
    const std::string slavePath = ::ptsname(master);
    int slave = ::open(slavePath.c_str(), O_RDWR | O_NOCTTY);
    termios raw{};
    ::tcgetattr(slave, &raw);
    ::cfmakeraw(&raw);
    ::tcsetattr(slave, TCSANOW, &raw);

    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, 0, "/dev/null", O_RDONLY, 0);
    posix_spawn_file_actions_adddup2(&actions, slave, 1);
    posix_spawn_file_actions_addopen(&actions, 2, errPath.c_str(), O_WRONLY | O_CREAT, 0600);
    posix_spawn_file_actions_addclose(&actions, master);
    std::string tool = std::string(VARNOK_BINARY_DIR) + "/vkc";
    std::vector<std::string> copies(args);
    std::vector<char*> argv{tool.data()};
    for (std::string& arg : copies)
        argv.push_back(arg.data());
    argv.push_back(nullptr);
    pid_t pid = 0;
    const bool started =
        ::posix_spawn(&pid, tool.c_str(), &actions, nullptr, argv.data(), environ) == 0;
    posix_spawn_file_actions_destroy(&actions);
    ::close(slave);
    std::string shown;
    char chunk[4096];
    ssize_t got;
    // The terminal reports an error once the tool has closed its side.
    while (started && (got = ::read(master, chunk, sizeof chunk)) > 0)
        shown.append(chunk, size_t(got));
    if (started)
        ::waitpid(pid, nullptr, 0);
    ::close(master);
    return shown;
}

TEST(VisibleText, EscapesWhatWouldActOnATerminal) {
    struct Case {
        const char* what;
        std::string text;
        std::string shown;
    };
    const Case cases[] = {
        {"plain", "abc", "abc"},
        {"tab and line feed stay", "a\tb\n", "a\tb\n"},
        {"title sequence", "\x1b]0;t\x07", "\\x1b]0;t\\x07"},
        {"carriage return, DEL, NUL", std::string("\r\x7f\0", 3), "\\x0d\\x7f\\x00"},
        {"C1 control",
         "\xC2\x9B"
         "2J",
         "\\u009b2J"},
        {"override",
         "\xE2\x80\xAE"
         "abc",
         "\\u202eabc"},
        {"isolates", "\xE2\x81\xA6\xE2\x81\xA9", "\\u2066\\u2069"},
        {"marks", "\xE2\x80\x8E\xE2\x80\x8F\xD8\x9C", "\\u200e\\u200f\\u061c"},
        {"separators", "\xE2\x80\xA8\xE2\x80\xA9", "\\u2028\\u2029"},
        {"byte order mark", "\xEF\xBB\xBF", "\\ufeff"},
        {"backslash", "a\\x1b", "a\\\\x1b"},
        {"other characters stay", "\xC3\xA4\xE2\x80\x94\xE2\x82\xAC\xF0\x9F\x98\x80",
         "\xC3\xA4\xE2\x80\x94\xE2\x82\xAC\xF0\x9F\x98\x80"},
        {"cut short at the end", "a\xE2\x80", "a\xE2\x80"},
        {"soft hyphen, zero-width space, word joiner", "\xC2\xAD\xE2\x80\x8B\xE2\x81\xA0",
         "\\u00ad\\u200b\\u2060"},
        {"deprecated format, annotation", "\xE2\x81\xAE\xEF\xBF\xB9\xEF\xBF\xBB",
         "\\u206e\\ufff9\\ufffb"},
        {"tag characters", "a\xF3\xA0\x80\x81\xF3\xA0\x81\xBFz", "a\\U000e0001\\U000e007fz"},
        {"joiners and a character past the tags stay", "\xE2\x80\x8D\xF3\xA0\x82\x80",
         "\xE2\x80\x8D\xF3\xA0\x82\x80"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(Visible(c.text), c.shown) << c.what;
}

// Starts each test with a course of one entry and keeps its bytes, against which the tests check
// whether an import changed the file.
class ToolAndSystem : public testing::Test {
protected:
    void SetUp() override {
        ASSERT_EQ(RunTool({"import", course}, "one|eins\n").status, 0);
        before = ReadBytes(course);
    }
    std::vector<std::string> Names() const {
        std::vector<std::string> names;
        for (const auto& item : std::filesystem::directory_iterator(folder.Path()))
            names.push_back(item.path().filename().string());
        return names;
    }

    // Must stay above course, whose initializer asks it for the path.
    TempFolder folder;
    const std::string course = folder.File("c.vkc");
    std::string before;
};

// The program holds an open course shared, another tool writing it exclusively: the refusal
// names which of them stops the import, with the course's name escaped.
TEST_F(ToolAndSystem, ImportRefusesACourseThatTheProgramOrAnotherToolHolds) {
    struct Case {
        bool program;
        std::string name;
        std::string said;
    };
    const Case cases[] = {
        {true, "c.vkc", "c.vkc: is open in Varnok; close it there first"},
        {false, "c.vkc", "c.vkc: another vkc import is changing it; try again when that one ends"},
        {false, "t\x1b]2;x\x07.vkc", "t\\x1b]2;x\\x07.vkc: another vkc import"},
        {true, "t\x1b]2;x\x07.vkc", "t\\x1b]2;x\\x07.vkc: is open in Varnok"},
    };
    int added = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.said);
        const std::string file = folder.File(c.name);
        const std::string line = "two " + std::to_string(++added) + "|zwei\n";
        if (!FileExists(file)) {
            ASSERT_EQ(RunTool({"import", file}, "one|eins\n").status, 0);
        }
        const std::string held = ReadBytes(file);
        {
            platform::FileHold program;
            platform::ExclusiveFileHold tool;
            if (c.program) {
                ASSERT_TRUE(program.Take(platform::ToUtf16(file).c_str()));
            } else {
                ASSERT_EQ(tool.Take(file.c_str()), platform::ExclusiveHold::Taken);
            }
            ToolRun refused = RunTool({"import", file}, line);
            EXPECT_EQ(refused.status, 1);
            EXPECT_NE(refused.err.find(c.said), std::string::npos) << refused.err;
            EXPECT_EQ(refused.err.find('\x1b'), std::string::npos) << refused.err;
            EXPECT_EQ(ReadBytes(file), held);
        }
        EXPECT_EQ(RunTool({"import", file}, line).status, 0);
        EXPECT_NE(ReadBytes(file), held);
    }
}

TEST_F(ToolAndSystem, AnImportOverTheFileSizeLimitFailsAndLeavesNoTemporaryFile) {
    // The input and the messages go to a second folder, so that Names() sees just what the import
    // leaves beside the course.
    TempFolder io;
    std::string lines;
    // About 100 kilobytes of lines, far over the limit set below.
    for (int i = 0; i < 4000; ++i)
        lines += "question " + std::to_string(i) + "|answer " + std::to_string(i) + "\n";
    WriteBytes(io.File("in"), lines);
    // A few kilobytes: room for the course as it is, not for it with the lines.
    const std::string command = "ulimit -f 16; exec '" + std::string(VARNOK_BINARY_DIR) +
                                "/vkc' import '" + course + "' < '" + io.File("in") + "' 2> '" +
                                io.File("err") + "' > /dev/null";
    // The limit is set in the shell that system starts, so this process keeps its own. Through
    // exec the tool takes the shell's place and its exit status arrives here directly.
    const int status = std::system(command.c_str());
    // Writing past the limit raises a signal that ends a process by default; the tool has to get
    // past it and report the failure itself.
    ASSERT_TRUE(WIFEXITED(status)) << "ended by signal " << WTERMSIG(status);
    EXPECT_EQ(WEXITSTATUS(status), 1);
    EXPECT_NE(ReadBytes(io.File("err")).find("cannot be saved"), std::string::npos)
        << ReadBytes(io.File("err"));
    EXPECT_EQ(ReadBytes(course), before);
    EXPECT_EQ(Names(), std::vector<std::string>{"c.vkc"});
}

TEST_F(ToolAndSystem, ExportEscapesControlCharactersOnATerminalOnly) {
    ASSERT_EQ(RunTool({"import", course}, "t\x1b]0;owned\x07|x\xE2\x80\xAEy\\z\n").status, 0);
    // The import keeps the control characters as they are, and an export to a file gives them back
    // byte for byte.
    const std::string raw = "t\x1b]0;owned\x07\tx\xE2\x80\xAEy\\z\tLesson1\t0\n";
    // The tabs between fields and the line feed stay, while the controls, the U+202E and the
    // backslash inside the fields are escaped.
    const std::string escaped = "t\\x1b]0;owned\\x07\tx\\u202ey\\\\z\tLesson1\t0\n";

    ToolRun piped = RunTool({"export", course});
    EXPECT_EQ(piped.status, 0);
    EXPECT_NE(piped.out.find(raw), std::string::npos) << piped.out;

    const std::string shown = RunToolOnTerminal({"export", course});
    EXPECT_NE(shown.find(escaped), std::string::npos) << shown;
    // No escape byte may reach the terminal anywhere in the output, not just in the line looked
    // for above.
    EXPECT_EQ(shown.find('\x1b'), std::string::npos);
    EXPECT_NE(shown.find("one\teins\tLesson1\t0\n"), std::string::npos) << shown;
}

// A package is binary: on a terminal it is refused as a wrong argument of export, with
// export's own usage, and nothing reaches the terminal.
TEST_F(ToolAndSystem, APackageIsNotWrittenToATerminal) {
    const std::string err = folder.File("err");
    for (const std::vector<std::string>& args :
         {std::vector<std::string>{"export", course, "--format", "apkg"},
          std::vector<std::string>{"export", "--format", "apkg", course}}) {
        std::filesystem::remove(err);
        EXPECT_EQ(RunToolOnTerminal(args, err), "");
        const std::string said = ReadBytes(err);
        EXPECT_EQ(said.rfind("vkc: a deck package is not written to a terminal", 0), 0u) << said;
        EXPECT_NE(said.find("\nUsage: vkc export FILE "), std::string::npos) << said;
        EXPECT_EQ(said.find("Commands:"), std::string::npos) << said;
    }
    // Into a pipe it goes.
    ToolRun piped = RunTool({"export", course, "--format", "apkg"});
    EXPECT_EQ(piped.status, 0);
    EXPECT_EQ(piped.out.substr(0, 2), "PK");
}

// Messages quote what the input, a header or the command line gave: as text, never as
// something the terminal would act on.
TEST_F(ToolAndSystem, MessagesShowTheTextsTheyQuoteEscaped) {
    const std::string attack = "\x1b]2;owned\x07\x1b[2J";
    const std::string shown = "\\x1b]2;owned\\x07\\x1b[2J";
    const struct {
        const char* what;
        std::vector<std::string> args;
        std::string input;
        bool quoted; // the message quotes the text; else it only must not reach the terminal
    } cases[] = {
        {"a score field",
         {"import", folder.File("n.vkc")},
         "#separator:tab\n#columns:A\tB\tLesson\tScore\na\tb\tL\t" + attack + "\nc\td\tL\t0\n",
         true},
        {"a separator header",
         {"import", folder.File("n.vkc")},
         "#separator:" + attack + "\na|b\n",
         false},
        {"an option's value",
         {"import", folder.File("n.vkc"), "--separator", attack},
         "a|b\n",
         false},
        {"a file name", {"dump", folder.File("x" + attack + ".vkc")}, "", true},
        {"a file name on export", {"export", folder.File("x" + attack + ".vkc")}, "", true},
    };
    for (const auto& c : cases) {
        const ToolRun run = RunTool(c.args, c.input);
        EXPECT_EQ(run.err.find('\x1b'), std::string::npos) << c.what << ": " << run.err;
        if (c.quoted) {
            EXPECT_NE(run.err.find(shown), std::string::npos) << c.what << ": " << run.err;
        }
    }
}

// A pipe named like a course would be waited on for ever.
TEST_F(ToolAndSystem, WhatIsNotARegularFileIsRefused) {
    const std::string pipe = folder.File("pipe.vkc");
    ASSERT_EQ(::mkfifo(pipe.c_str(), 0600), 0);
    for (const char* command : {"import", "dump", "export"}) {
        const ToolRun run = RunTool({command, pipe}, "a|b\n");
        EXPECT_EQ(run.status, 2) << command;
        EXPECT_NE(run.err.find("pipe.vkc: is not a regular file"), std::string::npos)
            << command << ": " << run.err;
    }
}

// Two imports into one missing course: the second waits until the first has made the file,
// then adds to it; neither is lost.
TEST(ImportTogether, TheSecondImportIntoAMissingCourseWaitsForTheFirst) {
    TempFolder folder;
    std::string first;
    // More than the import reads before it starts (a piece of 1 MiB).
    for (int i = 0; i < 150000; ++i)
        first += "a" + std::to_string(i) + "|x\n";
    std::string second;
    for (int i = 0; i < 50; ++i)
        second += "b" + std::to_string(i) + "|y\n";
    WriteBytes(folder.File("first.txt"), first);
    WriteBytes(folder.File("second.txt"), second);
    const std::string tool = "'" + std::string(VARNOK_BINARY_DIR) + "/vkc'";
    // The first import reads from a pipe that stays open: it holds the folder, waiting for
    // more lines, while the second one starts.
    const std::string script =
        "cd '" + folder.Path() + "' || exit 1\n" + "mkfifo slow\n" + "(" + tool +
        " import c.vkc < slow > out1 2>&1; echo first >> order) &\n" + "exec 3> slow\n" +
        "cat first.txt >&3\n" + "sleep 2\n" + "(" + tool +
        " import c.vkc < second.txt > out2 2>&1; echo second >> order) 3>&- &\n" + "sleep 2\n" +
        "exec 3>&-\n" + "wait\n";
    WriteBytes(folder.File("run.sh"), script);
    ASSERT_EQ(std::system(("sh '" + folder.File("run.sh") + "'").c_str()), 0);
    EXPECT_EQ(ReadBytes(folder.File("order")), "first\nsecond\n");
    EXPECT_EQ(ReadBytes(folder.File("out1")), "added 150000, already there 0, skipped 0\n");
    EXPECT_EQ(ReadBytes(folder.File("out2")), "added 50, already there 0, skipped 0\n");
    const std::string dump = RunTool({"dump", folder.File("c.vkc")}).out;
    EXPECT_NE(dump.find("entry \"a149999\" \"x\" 0"), std::string::npos) << dump;
    EXPECT_NE(dump.find("entry \"b49\" \"y\" 0"), std::string::npos) << dump;
}

} // namespace
