#include "platform/system/native_text.h"
#include "platform/system/process.h"
#include "tests/system/system_test_support.h"

#include <chrono>
#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <sstream>
#include <sys/stat.h>
#include <thread>

namespace {

using platform::StartDesktopViewer;
using platform::StartProcess;
using systemtest::TempDir;

// Started programs are not waited for: wait here, within a generous bound, for their trace.
std::string WaitForFile(const std::string& path) {
    // A thousand tries 10 ms apart give up after roughly ten seconds.
    for (int i = 0; i < 1000; ++i) {
        std::ifstream in(path);
        // A file that opens counts as finished even when empty, as with touch, so a writer with
        // content must put it in place in one step.
        if (in) {
            std::stringstream content;
            content << in.rdbuf();
            return content.str();
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    return "(never written)";
}

// A stand-in program that notes its first argument in the list of calls, records its arguments
// and how it was started, then renames its record into place so that a reader never sees half
// of it.
void WriteRecorder(const std::string& path) {
    // The descriptors are read before any redirection of the script's own.
    std::ofstream(path) << "#!/bin/sh\n"
                           "fds=$(readlink /proc/$$/fd/0 /proc/$$/fd/1 /proc/$$/fd/2)\n"
                           "session=$(cut -d' ' -f6 /proc/$$/stat)\n"
                           "out=\"$RECORD_TO\"\n"
                           "printf '%s\\n' \"$1\" >> \"$out.calls\"\n"
                           "printf 'args:%s:%s\\n%s\\npid:%s session:%s\\n' \"$#\" \"$1\" "
                           "\"$fds\" \"$$\" \"$session\" > \"$out.part\"\n"
                           "mv \"$out.part\" \"$out\"\n";
    chmod(path.c_str(), 0755);
}

// Sets a variable for one scope, or unsets it when the value is null, and puts the former state
// back on destruction. Nested objects for the same name undo each other in reverse order.
class ScopedEnv {
public:
    ScopedEnv(const char* name, const char* value) : name_(name) {
        const char* old = std::getenv(name);
        had_ = old != nullptr;
        // Copied at once, since the pointer from getenv may not outlive the setenv below.
        old_ = had_ ? old : "";
        value != nullptr ? setenv(name, value, 1) : unsetenv(name);
    }
    ~ScopedEnv() { had_ ? setenv(name_.c_str(), old_.c_str(), 1) : unsetenv(name_.c_str()); }

private:
    std::string name_;
    // Keeps "was unset" apart from "was empty", which old_ alone cannot show.
    bool had_ = false;
    std::string old_;
};

TEST(Process, ArgumentReachesTheProgramWhole) {
    TempDir dir;
    // The last name holds a semicolon, quotes, substitutions and a wildcard, so a shell on the way
    // would split or expand it instead of passing it on.
    for (const char* name : {"plain.txt", "two words.txt", "a;b $(touch x) `y` 'q' \"z\" *.txt"}) {
        const std::string path = dir / name;
        ASSERT_TRUE(StartProcess(u"touch", platform::TextFromNative(path).c_str())) << name;
        EXPECT_NE(WaitForFile(path), "(never written)") << name;
    }
    // A relative name, so this looks in the test's working directory, where the embedded touch
    // would leave its file if a shell ran it there.
    EXPECT_FALSE(std::filesystem::exists("x"));
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(dir.Path()),
                            std::filesystem::directory_iterator()),
              3);
}

TEST(Process, RunsQuietInASessionOfItsOwn) {
    TempDir dir;
    WriteRecorder(dir / "recorder");
    ScopedEnv record("RECORD_TO", (dir / "record").c_str());
    ASSERT_TRUE(StartProcess(platform::TextFromNative(dir / "recorder").c_str(), u"help.htm"));
    const std::string record_text = WaitForFile(dir / "record");
    // The count is 1 because the program name is not included; the three links are standard input,
    // output and error.
    EXPECT_NE(record_text.find("args:1:help.htm\n/dev/null\n/dev/null\n/dev/null\n"),
              std::string::npos)
        << record_text;
    // A session leader: its session id is its own process id.
    const size_t pid = record_text.find("pid:");
    const size_t session = record_text.find(" session:");
    ASSERT_NE(session, std::string::npos) << record_text;
    // The offsets skip "pid:" (4) and " session:" (9), so "pid:41 session:41" compares 41 with 41.
    EXPECT_EQ(record_text.substr(pid + 4, session - pid - 4),
              record_text.substr(session + 9, record_text.find('\n', session) - session - 9));

    ASSERT_TRUE(StartProcess(platform::TextFromNative(dir / "recorder").c_str(), nullptr));
    std::filesystem::remove(dir / "record");
    EXPECT_NE(WaitForFile(dir / "record").find("args:0:\n"), std::string::npos);
}

TEST(Process, RefusesWhatCannotStart) {
    EXPECT_FALSE(StartProcess(u"no-such-program-here-at-all", u"x"));
    EXPECT_FALSE(StartProcess(u"/no/such/path/program", nullptr));
    EXPECT_FALSE(StartProcess(u"", u"x"));
    EXPECT_FALSE(StartProcess(nullptr, u"x"));
}

TEST(Process, EndedProgramsAreCollected) {
    // Two children, so that collecting just one is not enough.
    ASSERT_TRUE(StartProcess(u"true", nullptr));
    ASSERT_TRUE(StartProcess(u"true", nullptr));
    // Done when this process has no child left, ended or not; WNOWAIT leaves a zombie in place
    // for the check, so only the collection under test can remove it.
    bool noChildLeft = false;
    // Repeated because the programs may still be running during the first calls.
    for (int i = 0; i < 1000 && !noChildLeft; ++i) {
        platform::ReapStartedProcesses();
        siginfo_t info{};
        // With WNOHANG a running child gives 0, so only ECHILD proves that none is left. P_ALL
        // also takes in children started by earlier tests in the same process.
        noChildLeft = waitid(P_ALL, 0, &info, WEXITED | WNOHANG | WNOWAIT) != 0 && errno == ECHILD;
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    EXPECT_TRUE(noChildLeft);
}

TEST(Process, DesktopViewerNeedsADisplayAndTheOpener) {
    TempDir dir;
    WriteRecorder(dir / "xdg-open");
    // The script's folder comes first to win over an installed xdg-open; the rest stays so that
    // the script finds readlink, cut and mv.
    const std::string path = dir.Path() + ":" + std::getenv("PATH");
    ScopedEnv record("RECORD_TO", (dir / "record").c_str());
    {
        ScopedEnv searchPath("PATH", path.c_str());
        ScopedEnv x("DISPLAY", nullptr);
        // Set but empty must count as no display, just like the unset DISPLAY.
        ScopedEnv wayland("WAYLAND_DISPLAY", "");
        EXPECT_FALSE(StartDesktopViewer(u"varnok.htm"));
    }
    {
        ScopedEnv x("DISPLAY", ":5");
        {
            // Here a display is named but the opener cannot be found; the inner scope restores
            // PATH before the next case sets it.
            ScopedEnv searchPath("PATH", (dir / "nothing-here").c_str());
            EXPECT_FALSE(StartDesktopViewer(u"varnok.htm"));
        }
        ScopedEnv searchPath("PATH", path.c_str());
        EXPECT_FALSE(StartDesktopViewer(u""));
        EXPECT_FALSE(StartDesktopViewer(nullptr));
        EXPECT_TRUE(StartDesktopViewer(u"file:///opt/varnok.htm#start"));
    }
    // The address must arrive as one argument with its fragment intact.
    EXPECT_NE(WaitForFile(dir / "record").find("args:1:file:///opt/varnok.htm#start\n"),
              std::string::npos);
}

// Only an opener in an absolute folder of PATH is run: an empty or relative entry would find
// one planted in the working folder. An opener that fails leaves the help to the program.
TEST(Process, DesktopViewerIsFoundOnlyInAbsoluteFoldersAndMustNotFail) {
    TempDir dir;
    std::filesystem::create_directories(dir / "bin");
    WriteRecorder(dir / "xdg-open");
    ScopedEnv record("RECORD_TO", (dir / "record").c_str());
    ScopedEnv x("DISPLAY", ":5");
    const std::string systemPath = std::getenv("PATH");
    const std::string here = std::filesystem::current_path().string();
    std::filesystem::current_path(dir.Path());
    for (const char* searchPath : {"/nonexistent:", ":/nonexistent", "bin:.", "."}) {
        ScopedEnv path("PATH", searchPath);
        EXPECT_FALSE(StartDesktopViewer(u"varnok.htm")) << searchPath;
    }
    std::filesystem::current_path(here);
    {
        // A later start that may run: once it has run, an opener started above would have run
        // too, and the list of calls holds the later one alone.
        const std::string found = dir.Path() + ":" + systemPath;
        ScopedEnv path("PATH", found.c_str());
        EXPECT_TRUE(StartDesktopViewer(u"later.htm"));
        EXPECT_NE(WaitForFile(dir / "record").find("args:1:later.htm\n"), std::string::npos);
        EXPECT_EQ(WaitForFile(dir / "record.calls"), "later.htm\n");
    }

    std::ofstream(dir / "bin/xdg-open") << "#!/bin/sh\nexit 3\n";
    chmod((dir / "bin/xdg-open").c_str(), 0755);
    ScopedEnv path("PATH", (dir / "bin").c_str());
    EXPECT_FALSE(StartDesktopViewer(u"varnok.htm"));
}

} // namespace
