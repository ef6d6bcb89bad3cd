// The built vkc end to end: exit statuses, what it prints, what it writes and what it leaves
// alone.

#include <gtest/gtest.h>

#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <string>
#include <thread>

#include "model/course.h"
#include "model/entry.h"
#include "model/lesson.h"
#include "model/string_heap.h"
#include "platform/system/utf.h"
#include "tests/vkc/run_tool.h"

// Passed to posix_spawn so that vkc runs in the test's environment. POSIX leaves the declaration
// to the program.
extern char** environ;

namespace {

// Takes numbers because the course data is full of zero bytes, at which a string made from a
// literal would end.
std::string Bytes(std::initializer_list<int> values) {
    std::string bytes;
    for (int v : values)
        bytes.push_back(char(v));
    return bytes;
}

// One lesson "L" with the entry a/b scored 50, current lesson 0, direction 1.
const std::string WorkedExampleBytes = Bytes({
    0x01, 0x00, 0x02, 0x00, 0x01, 0x00,                         // header
    0x03, 0x00, 0x06, 0x00, 0x01, 0x00, 0x4C, 0x00, 0x00, 0x00, // lesson L
    0x04, 0x00, 0x10, 0x00, 0x01, 0x00, 0x61, 0x00, 0x00, 0x00, // entry: a
    0x01, 0x00, 0x62, 0x00, 0x00, 0x00, 0x32, 0x00, 0x00, 0x00, // b, 50
    0x05, 0x00, 0x04, 0x00, 0x00, 0x00, 0x00, 0x00,             // current 0
    0x06, 0x00, 0x04, 0x00, 0x01, 0x00, 0x00, 0x00,             // direction 1
    0x02, 0x00, 0x00, 0x00,                                     // end
});

// What dump prints for the bytes above. They are records of a 16-bit tag, a 16-bit length and the
// content, low byte first. The entry's length 0x10 is 6 bytes for each of its texts (character
// count, one letter, closing zero) and 4 for the score, 0x32 = 50.
const char WorkedDump[] = "lesson \"L\"\nentry \"a\" \"b\" 50\ncurrent 0\ndirection 1\n";

class VkcTool : public ::testing::Test {
protected:
    void SetUp() override {
        StringHeap::Create();
        course = std::make_unique<Course>();
    }
    void TearDown() override {
        // Dropped by hand, since the fixture's members are destroyed only after TearDown, when the
        // string heap would already be gone. SetUp goes the opposite way and creates the heap
        // first.
        course.reset();
        StringHeap::Destroy();
    }

    // Writes a course of (lesson, A, B, score) rows with the model's own writer.
    std::string
    WriteCourse(const std::string& name,
                std::initializer_list<
                    std::tuple<const char16_t*, const char16_t*, const char16_t*, int32_t>>
                    rows,
                int32_t current = 0) {
        // The same Course serves each call in a test, so the rows of an earlier file have to go
        // first.
        course->Reset(false);
        const char16_t* last = nullptr;
        int32_t index = -1;
        for (const auto& [lesson, a, b, score] : rows) {
            // A lesson starts where the name differs from that of the row just before, not from
            // all earlier ones. Rows for Tiere, Zahlen and Tiere therefore make three lessons, two
            // of them with the same name, which the round-trip test below relies on.
            if (last == nullptr || std::u16string_view(last) != lesson) {
                index = course->AddLesson(lesson);
                last = lesson;
            }
            // Handed to the lesson as a raw pointer; nothing in this fixture deletes it.
            auto* entry = new Entry(a, b);
            entry->SetScore(score);
            course->LessonAt(index)->AddEntry(entry);
        }
        // Not checked against the number of lessons, so a test can write an index that points at
        // none.
        course->currentLesson = current;
        std::string path = folder.File(name);
        // An ASSERT cannot stand in a function that returns a value, so after a failed write the
        // path is still returned.
        EXPECT_TRUE(course->Write(platform::ToUtf16(path).c_str()));
        return path;
    }

    TempFolder folder;
    std::unique_ptr<Course> course;
};

TEST_F(VkcTool, DumpsTheWorkedExample) {
    std::string file = folder.File("worked.vkc");
    WriteBytes(file, WorkedExampleBytes);
    // 6 + 10 + 20 + 8 + 8 + 4 bytes. Other tests cut this text at a fixed offset and depend on the
    // layout.
    ASSERT_EQ(WorkedExampleBytes.size(), 56u);
    ToolRun run = RunTool({"dump", file});
    EXPECT_EQ(run.status, 0);
    EXPECT_EQ(run.out, WorkedDump);
    EXPECT_EQ(run.err, "");
}

TEST_F(VkcTool, DumpExitStatusTellsLoadedFailedAndNotOpened) {
    // 0x24 is 36 = 6 + 10 + 20, the end of the entry record. The lesson and its entry are whole,
    // while the records for current and direction are missing, so the dump shows -1 and 1 for
    // them.
    WriteBytes(folder.File("cut.vkc"), WorkedExampleBytes.substr(0, 0x24));
    WriteBytes(folder.File("text.vkc"), "hello, world\n");
    WriteBytes(folder.File("empty.vkc"), "");
    struct Case {
        std::vector<std::string> args;
        int status;
        std::string out;
        std::string errPart;
    };
    // Status 1 means the file was opened but did not load, and what could be read is still
    // printed. Status 2 means that nothing was opened, be it for a missing file, a folder or a
    // wrong command line, and stdout stays empty.
    const Case cases[] = {
        {{"dump", folder.File("cut.vkc")},
         1,
         "lesson \"L\"\nentry \"a\" \"b\" 50\ncurrent -1\ndirection 1\n",
         "cut off"},
        {{"dump", folder.File("text.vkc")}, 1, "current -1\ndirection 1\n", "not a course file"},
        {{"dump", folder.File("empty.vkc")}, 1, "current -1\ndirection 1\n", "not a course file"},
        {{"dump", folder.File("missing.vkc")}, 2, "", "no such file"},
        {{"dump", folder.Path()}, 2, "", "folder"},
        {{"dump"}, 2, "", "needs a FILE"},
        {{"export", "a.vkc", "b.vkc"}, 2, "", "one FILE"},
        {{"dump", "--lesson", "x", "a.vkc"}, 2, "", "unknown option"},
        {{}, 2, "", "a command is missing"},
        {{"frobnicate", "a.vkc"}, 2, "", "no such command"},
    };
    for (const Case& c : cases) {
        ToolRun run = RunTool(c.args);
        std::string what = c.args.empty() ? "(none)" : c.args[0] + " " + c.errPart;
        EXPECT_EQ(run.status, c.status) << what;
        EXPECT_EQ(run.out, c.out) << what;
        // Only a part is looked for, as the messages can also hold the path of the temporary
        // folder, which differs from run to run.
        EXPECT_NE(run.err.find(c.errPart), std::string::npos) << what << ": " << run.err;
    }
}

TEST_F(VkcTool, HelpGoesToStdout) {
    struct Case {
        std::vector<std::string> args;
        int status;
        std::string part;
    };
    // Help can be asked for with the word or with the option after a command; both are a success
    // and print to stdout.
    const Case cases[] = {
        {{"--help"}, 0, "Usage: vkc COMMAND"},
        {{"help"}, 0, "Usage: vkc COMMAND"},
        {{"help", "dump"}, 0, "Usage: vkc dump FILE"},
        {{"help", "export"}, 0, "Usage: vkc export FILE"},
        {{"help", "import"}, 0, "Usage: vkc import FILE [--lesson NAME]"},
        {{"import", "--help"}, 0, "Usage: vkc import FILE"},
        {{"--version"}, 0, "vkc 1."},
    };
    for (const Case& c : cases) {
        ToolRun run = RunTool(c.args);
        EXPECT_EQ(run.status, c.status) << c.part;
        EXPECT_NE(run.out.find(c.part), std::string::npos) << run.out;
    }
    // Help on a command that does not exist is an error like any other wrong argument: status 2,
    // with the message on stderr.
    ToolRun unknown = RunTool({"help", "nope"});
    EXPECT_EQ(unknown.status, 2);
    EXPECT_NE(unknown.err.find("no such command: nope"), std::string::npos);
}

TEST_F(VkcTool, AWrongArgumentShowsTheUsageOfItsCommand) {
    struct Case {
        std::vector<std::string> args;
        std::string problem;
        std::string usage; // the first usage line on stderr
    };
    // In the last case --version has an argument after it and is then taken for the name of a
    // command.
    const Case cases[] = {
        {{"dump"}, "dump needs a FILE", "Usage: vkc dump FILE...\n"},
        {{"dump", "--lesson", "x", "a.vkc"}, "unknown option: --lesson", "Usage: vkc dump"},
        {{"export", "a.vkc", "b.vkc"}, "export takes one FILE", "Usage: vkc export FILE "},
        {{"import", "a.vkc", "--duplicates", "all"}, "--duplicates takes", "Usage: vkc import"},
        {{"import", "a.vkc", "--columns"}, "--columns needs a value", "Usage: vkc import"},
        {{"frobnicate"}, "no such command: frobnicate", "Usage: vkc COMMAND"},
        {{"--version", "x"}, "no such command: --version", "Usage: vkc COMMAND"},
    };
    for (const Case& c : cases) {
        ToolRun run = RunTool(c.args);
        SCOPED_TRACE(c.problem);
        EXPECT_EQ(run.status, 2);
        EXPECT_EQ(run.out, "");
        // rfind from position 0 can match only at the very start, so the problem has to be the
        // first thing on stderr.
        EXPECT_EQ(run.err.rfind("vkc: " + c.problem, 0), 0u) << run.err;
        // The line end in front makes sure that the usage begins a line of its own.
        EXPECT_NE(run.err.find("\n" + c.usage), std::string::npos) << run.err;
        // A command's own usage, not the list of every command.
        bool general = c.usage.starts_with("Usage: vkc COMMAND");
        EXPECT_EQ(run.err.find("Commands:") != std::string::npos, general) << run.err;
    }
}

TEST_F(VkcTool, DumpsSeveralFilesEachUnderItsName) {
    std::string worked = folder.File("worked.vkc");
    WriteBytes(worked, WorkedExampleBytes);
    std::string cut = folder.File("cut.vkc");
    WriteBytes(cut, WorkedExampleBytes.substr(0, 0x24));
    std::string missing = folder.File("missing.vkc");

    ToolRun run = RunTool({"dump", worked, cut, missing, worked});
    EXPECT_EQ(run.status, 2); // the worst of the files: one could not be opened
    const std::string cutDump = "lesson \"L\"\nentry \"a\" \"b\" 50\ncurrent -1\ndirection 1\n";
    auto heading = [](const std::string& name) { return "==> " + name + " <==\n"; };
    // A blank line stands between the files, not after the last. The missing file gets its heading
    // too, with nothing under it, and does not stop the file after it from being dumped.
    EXPECT_EQ(run.out, heading(worked) + WorkedDump + "\n" + heading(cut) + cutDump + "\n" +
                           heading(missing) + "\n" + heading(worked) + WorkedDump);
    // With several files the message has to name the one it is about.
    EXPECT_NE(run.err.find(cut + ": the file is cut off"), std::string::npos) << run.err;
    EXPECT_NE(run.err.find(missing + ": no such file"), std::string::npos) << run.err;

    // A file named twice is dumped twice; repeating it is no error.
    ToolRun loaded = RunTool({"dump", worked, worked});
    EXPECT_EQ(loaded.status, 0);
    EXPECT_EQ(loaded.err, "");
    // One file alone has no heading.
    EXPECT_EQ(RunTool({"dump", worked}).out, WorkedDump);
}

// Lines typed on a terminal: the tool says how to end them before it waits for them.
TEST_F(VkcTool, ImportFromATerminalSaysHowToEndTheLines) {
    // A pseudo-terminal, because the tool speaks up only when its input is a terminal and a pipe
    // would not do. O_NOCTTY keeps it from becoming the test's controlling terminal.
    int terminal = posix_openpt(O_RDWR | O_NOCTTY);
    ASSERT_GE(terminal, 0);
    // The tool's side of the pair can be opened only after both grantpt and unlockpt.
    ASSERT_EQ(grantpt(terminal), 0);
    ASSERT_EQ(unlockpt(terminal), 0);
    // This course is a path and hides the fixture's Course of the same name.
    std::string err = folder.File("err"), course = folder.File("typed.vkc");
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    // These steps run in the child, in this order: the terminal becomes its stdin, stdout is
    // thrown away and stderr goes to a file that the test can poll. The controlling side is then
    // closed there, so that the test alone holds it.
    posix_spawn_file_actions_addopen(&actions, 0, ptsname(terminal), O_RDWR | O_NOCTTY, 0);
    posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
    posix_spawn_file_actions_addopen(&actions, 2, err.c_str(), O_WRONLY | O_CREAT, 0600);
    posix_spawn_file_actions_addclose(&actions, terminal);
    std::string tool = std::string(VARNOK_BINARY_DIR) + "/vkc";
    std::vector<std::string> args = {tool, "import", course};
    // The argument list must end in a null pointer and is made of writable chars, so it points
    // into args, which has to live until the spawn is done.
    char* argv[] = {args[0].data(), args[1].data(), args[2].data(), nullptr};
    pid_t pid = 0;
    ASSERT_EQ(posix_spawn(&pid, tool.c_str(), &actions, nullptr, argv, environ), 0);
    posix_spawn_file_actions_destroy(&actions);
    // Nothing is typed until the message is there, which shows that the tool speaks before it
    // waits for input. 500 tries of 20 ms make ten seconds at most.
    for (int i = 0; i < 500 && ReadBytes(err).empty(); ++i)
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    EXPECT_EQ(ReadBytes(err), "vkc: reading lines from the terminal until Ctrl+D\n");
    // One Ctrl+D at a line's start ends the input.
    const char typed[] = "Dog|Der Hund\n\x04";
    // In the terminal's line mode the byte 0x04 is not passed on as text. After a finished line
    // nothing is pending, so the tool's read returns no bytes, which is the end of input. The - 1
    // leaves out the literal's closing NUL.
    EXPECT_EQ(write(terminal, typed, sizeof typed - 1), ssize_t(sizeof typed - 1));
    int status = -1;
    pid_t ended = 0;
    // waitpid with WNOHANG returns 0 while the tool is still running. A blocking wait would hang
    // the test if one Ctrl+D were not enough; this gives up after about 20 seconds.
    for (int i = 0; i < 1000 && ended == 0; ++i) {
        ended = waitpid(pid, &status, WNOHANG);
        if (ended == 0)
            std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    if (ended == 0) {
        ADD_FAILURE() << "one Ctrl+D did not end the input";
        // The failure is already recorded; a second Ctrl+D lets the tool finish, so that the wait
        // below does not leave a process behind.
        EXPECT_EQ(write(terminal, "\x04", 1), 1);
        ended = waitpid(pid, &status, 0);
    }
    EXPECT_EQ(ended, pid);
    // Closed only after the tool has ended, as closing this side hangs up the line it reads from.
    close(terminal);
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << ReadBytes(err);
    EXPECT_NE(RunTool({"dump", course}).out.find("entry \"Dog\" \"Der Hund\" 0"),
              std::string::npos);
    // From a file or a pipe there is nothing to say.
    EXPECT_EQ(RunTool({"import", course}, "Cat|Die Katze\n").err, "");
}

TEST_F(VkcTool, ExportsEntriesWithTheirLessonAndScoreQuotingWhereNeeded) {
    std::string file = WriteCourse(
        "small.vkc", {
                         {u"Tiere", u"Dog", u"Der Hund", 100},
                         {u"Tiere", u"say \"hi\"", u"a\tb", 50},
                         {u"Zwei W\u00F6rter", u"#1", u"x\ny", 0},
                         {u"Zwei W\u00F6rter", u"long \u65E5 text \"q\"", u"#2 cr\r", 0},
                     });
    ToolRun run = RunTool({"export", file});
    EXPECT_EQ(run.status, 0);
    // A field is quoted if it holds a quote, a tab or a line break, or starts with '#', and quotes
    // inside it are doubled: say "hi" becomes "say ""hi""". Spaces and letters outside ASCII need
    // no quoting, as Der Hund and the second lesson's name show. The deck column is counted from
    // 1.
    EXPECT_EQ(run.out,
              "#separator:tab\n#html:false\n#columns:Front\tBack\tDeck\tScore\n"
              "#deck column:3\n"
              "Dog\tDer Hund\tTiere\t100\n"
              "\"say \"\"hi\"\"\"\t\"a\tb\"\tTiere\t50\n"
              "\"#1\"\t\"x\ny\"\tZwei W\xC3\xB6rter\t0\n"
              "\"long \xE6\x97\xA5 text \"\"q\"\"\"\t\"#2 cr\r\"\tZwei W\xC3\xB6rter\t0\n");
    EXPECT_EQ(run.err, "");
}

TEST_F(VkcTool, ExportRefusesWhatDoesNotLoadAndWritesNothing) {
    WriteBytes(folder.File("cut.vkc"), WorkedExampleBytes.substr(0, 0x24));
    ToolRun cut = RunTool({"export", folder.File("cut.vkc")});
    EXPECT_EQ(cut.status, 1);
    // Dump prints the part of this same file that loaded; export must print nothing, so that half
    // a course is not taken for a whole one.
    EXPECT_EQ(cut.out, "");
    EXPECT_NE(cut.err.find("cut off"), std::string::npos);
    ToolRun missing = RunTool({"export", folder.File("missing.vkc")});
    EXPECT_EQ(missing.status, 2);
    EXPECT_EQ(missing.out, "");
}

TEST_F(VkcTool, ImportsBarLinesIntoANewCourseAndReportsSkippedLines) {
    std::string file = folder.File("new.vkc");
    ToolRun run = RunTool({"import", file},
                          "Dog|Der Hund\r\n"         // 1
                          "Cat|Die Katze|Mieze\r\n"  // 2
                          "|nothing before\n"        // 3
                          "nothing after|\n"         // 4
                          "\n"                       // 5: blank, not reported
                          "no bar at all\n"          // 6
                          " |x\n"                    // 7
                          "caf\xC3\xA9|\xC3\xA9\n"); // 8
    // Skipped lines are reported but do not make the import fail.
    EXPECT_EQ(run.status, 0);
    EXPECT_EQ(run.out, "added 4, already there 0, skipped 3\n");
    EXPECT_EQ(run.err, "vkc: line 3: skipped: A is empty\n"
                       "vkc: line 4: skipped: B is empty\n"
                       "vkc: line 6: skipped: no | between A and B\n");
    ToolRun dump = RunTool({"dump", file});
    EXPECT_EQ(dump.status, 0);
    EXPECT_EQ(dump.out, "lesson \"Lesson1\"\n"
                        "entry \"Dog\" \"Der Hund\" 0\n"
                        "entry \"Cat\" \"Die Katze|Mieze\" 0\n"
                        "entry \" \" \"x\" 0\n"
                        "entry \"caf\xC3\xA9\" \"\xC3\xA9\" 0\n"
                        "current 0\ndirection 1\n");
}

TEST_F(VkcTool, ImportSendsEntriesToTheNamedOptionOrCurrentLesson) {
    // The last argument makes index 1, Second, the current lesson.
    std::string file =
        WriteCourse("course.vkc", {{u"First", u"a", u"b", 0}, {u"Second", u"c", u"d", 0}}, 1);
    // An empty Lesson field falls back to the current lesson and an empty Score to 0. A name the
    // course does not have yet adds a lesson.
    std::string input = "#separator:comma\n#columns:A,B,Lesson,Score\n"
                        "e,f,,50\n"       // current lesson: Second
                        "g,h,First,100\n" // named
                        "i,j,Third,\n";   // new lesson at the end
    ToolRun run = RunTool({"import", file}, input);
    EXPECT_EQ(run.status, 0) << run.err;
    EXPECT_EQ(run.out, "added 3, already there 0, skipped 0\n");
    // Without header lines the text is read as A|B, and the option names the lesson for its lines.
    ToolRun withOption = RunTool({"import", file, "--lesson", "Fourth"}, "k|l\n");
    EXPECT_EQ(withOption.status, 0) << withOption.err;
    ToolRun dump = RunTool({"dump", file});
    // Entries go to the end of their lesson and new lessons behind the existing ones. The current
    // lesson is still 1, although three of the four entries went elsewhere.
    EXPECT_EQ(dump.out, "lesson \"First\"\nentry \"a\" \"b\" 0\nentry \"g\" \"h\" 100\n"
                        "lesson \"Second\"\nentry \"c\" \"d\" 0\nentry \"e\" \"f\" 50\n"
                        "lesson \"Third\"\nentry \"i\" \"j\" 0\n"
                        "lesson \"Fourth\"\nentry \"k\" \"l\" 0\n"
                        "current 1\ndirection 1\n");
}

TEST_F(VkcTool, ImportWithoutAValidCurrentLessonUsesLesson1) {
    // Index 5 in a course with one lesson points at nothing.
    std::string file = WriteCourse("course.vkc", {{u"Only", u"a", u"b", 0}}, 5);
    ToolRun run = RunTool({"import", file}, "c|d\n");
    EXPECT_EQ(run.status, 0) << run.err;
    ToolRun dump = RunTool({"dump", file});
    // The entry goes into a new lesson, not into the only one there is, and the index is written
    // back as it was, still 5.
    EXPECT_EQ(dump.out, "lesson \"Only\"\nentry \"a\" \"b\" 0\n"
                        "lesson \"Lesson1\"\nentry \"c\" \"d\" 0\n"
                        "current 5\ndirection 1\n");
}

TEST_F(VkcTool, ExportThenImportGivesBackEveryEntry) {
    // The rows hold what a plain table would lose: quotes, a tab, a line break, a text that looks
    // like a header line, blanks at either end, a bar, a quote alone and a negative score. The
    // last row returns to the first lesson's name after another lesson.
    std::string source =
        WriteCourse("source.vkc", {
                                      {u"Tiere", u"Dog", u"Der Hund", 100},
                                      {u"Tiere", u"say \"hi\"", u"tab\there", 50},
                                      {u"Tiere", u"#separator:comma", u"line\r\nbreak", 0},
                                      {u"Zahlen \u00FC\U0001F600", u" lead", u"trail ", -3},
                                      {u"Zahlen \u00FC\U0001F600", u"a|b", u"\"", 99999},
                                      {u"Tiere", u"again", u"later lesson of the same name", 0},
                                  });
    ToolRun exported = RunTool({"export", source});
    ASSERT_EQ(exported.status, 0);
    std::string copy = folder.File("copy.vkc");
    ToolRun imported = RunTool({"import", copy}, exported.out);
    EXPECT_EQ(imported.status, 0) << imported.err;
    EXPECT_EQ(imported.out, "added 6, already there 0, skipped 0\n");
    // Dump writes quotes, tabs and line ends as backslash escapes, so each entry stays on one
    // line.
    ToolRun result = RunTool({"dump", copy});
    // The last row's lesson has the same name as the first: both become one lesson.
    EXPECT_EQ(result.out, "lesson \"Tiere\"\n"
                          "entry \"Dog\" \"Der Hund\" 100\n"
                          "entry \"say \\\"hi\\\"\" \"tab\\there\" 50\n"
                          "entry \"#separator:comma\" \"line\\r\\nbreak\" 0\n"
                          "entry \"again\" \"later lesson of the same name\" 0\n"
                          "lesson \"Zahlen \xC3\xBC\xF0\x9F\x98\x80\"\n"
                          "entry \" lead\" \"trail \" -3\n"
                          "entry \"a|b\" \"\\\"\" 99999\n"
                          "current 0\ndirection 1\n");
    // Without such a repeat the dumps are the same.
    std::string plain = WriteCourse("plain.vkc", {{u"A", u"1", u"2", 50}, {u"B", u"3", u"4", 0}});
    std::string plainCopy = folder.File("plain-copy.vkc");
    RunTool({"import", plainCopy}, RunTool({"export", plain}).out);
    // Whole dumps can be compared here, including the current and direction lines, because the
    // source was written with the values a new course gets, 0 and 1.
    EXPECT_EQ(RunTool({"dump", plainCopy}).out, RunTool({"dump", plain}).out);
}

TEST_F(VkcTool, ImportErrorsLeaveTheFileAsItWas) {
    WriteBytes(folder.File("cut.vkc"), WorkedExampleBytes.substr(0, 0x24));
    WriteBytes(folder.File("text.vkc"), "hello\n");
    // 40000 characters take 80000 bytes as UTF-16, more than the 65535 that a record's 16-bit
    // length can tell.
    std::string longText(40000, 'x');
    struct Case {
        std::string file;
        std::string input;
        int status;
        std::string errPart;
    };
    // Status 1 stands for content that cannot be read, either the course or the lines to import,
    // and 2 for a header line asking for something the tool does not support. The literal with
    // \xDF is split because the e after it would be read as another hex digit.
    const Case cases[] = {
        {"cut.vkc", "a|b\n", 1, "cut off"},
        {"text.vkc", "a|b\n", 1, "not a course file"},
        {"new.vkc", "#separator:dash\na b\n", 2, "unsupported separator"},
        // Text in another encoding is refused, not stored with its letters replaced.
        {"new3.vkc",
         "Stra\xDF"
         "e|street\n",
         1, "line 1 is not UTF-8 text; it looks like"},
        {"new2.vkc", "#separator:tab\n#deck column:none\n", 2, "not a column number"},
    };
    for (const Case& c : cases) {
        std::string path = folder.File(c.file);
        // Noted before the run, since the cases differ: an existing file must keep its bytes, and
        // where there was none the failed import must not create one.
        bool existed = FileExists(path);
        std::string before = existed ? ReadBytes(path) : "";
        ToolRun run = RunTool({"import", path}, c.input);
        EXPECT_EQ(run.status, c.status) << c.file;
        EXPECT_NE(run.err.find(c.errPart), std::string::npos) << run.err;
        EXPECT_NE(run.err.find("nothing imported"), std::string::npos) << run.err;
        EXPECT_EQ(FileExists(path), existed) << c.file;
        if (existed) {
            EXPECT_EQ(ReadBytes(path), before) << c.file;
        }
    }
    // A text too long for the file format is skipped; the rest goes in.
    std::string file = folder.File("long.vkc");
    // Unlike the errors above, an overlong text costs only its own line.
    ToolRun run = RunTool({"import", file}, "a|" + longText + "\nc|d\n");
    EXPECT_EQ(run.status, 0);
    EXPECT_EQ(run.out, "added 1, already there 0, skipped 1\n");
    EXPECT_NE(run.err.find("line 1: skipped: the texts are too long"), std::string::npos);
}

TEST_F(VkcTool, ImportSkipsBadScoresNulCharactersUnclosedQuotesAndOverlongLessonNames) {
    std::string file = folder.File("new.vkc");
    std::string input = "#separator:tab\n#columns:A\tB\tLesson\tScore\n"
                        "a\tb\tL\tfifty\n" + // line 3
                        std::string("c\td\t") +
                        std::string(33000, 'n') + "\t0\n" +  // line 4
                        "e\tf\tL\t+7\n" +                    // line 5
                        std::string("n\0l\tx\tL\t0\n", 10) + // line 6
                        "h\ti\tL\t5x\n" +                    // line 7, the bytes after it readable
                        "g\t\"open, and left open to the end of the text\n"; // line 8
    ToolRun run = RunTool({"import", file}, input);
    EXPECT_EQ(run.status, 0);
    EXPECT_EQ(run.out, "added 1, already there 0, skipped 5\n");
    // The limit of 32765 follows from the record's 16-bit length: 65535 bytes, less 2 for the
    // count and 2 for the closing zero, leave room for 32765 characters of two bytes. The reports
    // are searched for one by one, so their order on stderr is not tested.
    for (const char* report : {"line 3: skipped: the score \"fifty\" is not a whole number",
                               "line 7: skipped: the score \"5x\" is not a whole number",
                               "line 4: skipped: the lesson name is too long for a course file "
                               "(33000 characters; at most 32765)",
                               "line 6: skipped: a text holds a NUL character",
                               "line 8: skipped: a quoted field is not closed before the end"})
        EXPECT_NE(run.err.find(report), std::string::npos) << report << "\n" << run.err;
    // L is the only lesson: the skipped line with the overlong name has left no empty lesson
    // behind.
    EXPECT_EQ(RunTool({"dump", file}).out,
              "lesson \"L\"\nentry \"e\" \"f\" 7\ncurrent 0\ndirection 1\n");
}

} // namespace
