/*
 * Runs small entry routines through RunProgram and checks the exit code, how a second copy of a
 * program reaches the first, and what the watch callback is told. The routines are plain functions
 * that cannot capture anything, so they share data with the test through one file-level pointer,
 * which the fixture sets when built and clears when destroyed. Requests between copies travel over
 * an InstanceChannel whose name both sides must agree on. Steps queued on the front end run in
 * their order while the routine's loop waits.
 */
#include "shell_fixture.h"

#include "platform/commdlg/message_box.h"
#include "platform/device/program_run.h"
#include "platform/system/instance_channel.h"
#include "platform/system/utf.h"

#include <string>
#include <unistd.h>

using namespace shelltest;

namespace {

// What the tiny entry routines below see and do; one run at a time.
struct Script {
    HeadlessFrontend* frontend = nullptr;
    std::u16string channel;
    WindowHandle shown = nullptr;
    WindowHandle hidden = nullptr;
    // This and the two defaults below differ from what the tests expect, so a routine that did not
    // run cannot pass for one that did.
    bool foundTitle = true;
    int boxAnswer = -1;
    int watchedFd = -2;
};
Script* script = nullptr;

// The loop ends on the quit message, whose wParam holds the code given to PostQuit.
int Loop() {
    Message m;
    while (WaitForMessage(&m, nullptr, 0, 0)) {
        TranslateKeys(&m);
        DispatchToWindow(&m);
    }
    return static_cast<int>(m.wParam);
}

// A first copy: two windows titled "Course", the hidden one first in z-order; a later copy's
// request arrives while the loop waits.
int FirstCopy(Instance, Instance, const char16_t* commandLine, int show) {
    EXPECT_EQ(std::u16string(commandLine), u"");
    EXPECT_EQ(show, ShowNormal);
    script->shown = MakeWindow(0, PageClass, u"Course", Style::Popup | Style::Visible, 0, 26, 240,
                               268, nullptr, nullptr, nullptr, nullptr);
    // Made later than its visible twin and so ahead of it; a search that took the first matching
    // title would raise this one.
    script->hidden = MakeWindow(0, PageClass, u"Course", Style::Popup, 0, 26, 240, 268, nullptr,
                                nullptr, nullptr, nullptr);
    // Made last and visible, so it is the active window until the request moves the activation to
    // the shown "Course".
    const WindowHandle other = MakeWindow(0, PageClass, u"Other", Style::Popup | Style::Visible, 0,
                                          26, 240, 268, nullptr, nullptr, nullptr, nullptr);
    script->frontend->QueueStep([] {
        EXPECT_TRUE(InstanceChannel::RequestForeground(script->channel.c_str(), u"Course"));
    });
    script->frontend->QueueStep([other] {
        EXPECT_EQ(ActiveWindow(), script->shown);
        EXPECT_NE(ActiveWindow(), other);
        script->boxAnswer = -1;
        // Queued before the box opens, because ShowMessageBox does not return until it has its
        // answer.
        script->frontend->QueueKey(Key::Enter);
        script->boxAnswer = ShowMessageBox(nullptr, u"Drawn as a window", u"Box", BoxOk);
        PostQuit(7);
    });
    // The quit code 7 becomes exit code 3, which the test expects; 4 tells that the loop ended in
    // some other way.
    return Loop() == 7 ? 3 : 4;
}

// A later copy: finds no window of that title and so asks the copy that listens.
int LaterCopy(Instance, Instance, const char16_t*, int) {
    script->foundTitle = FindTopLevelWindow(nullptr, u"Varnok") != nullptr;
    return 1;
}

} // namespace

class ProgramRunTest : public ShellTest {
protected:
    ProgramRunTest() {
        s.frontend = &frontend;
        // The process id keeps test programs that run side by side off each other's channel.
        s.channel = u"shell-test-" + ToUtf16(std::to_string(getpid()));
        script = &s;
    }
    ~ProgramRunTest() override { script = nullptr; }

    // Hides the fixture's Run without arguments: here the entry routine brings its own loop.
    int Run(ProgramEntry entry) {
        ProgramRun run;
        run.entry = entry;
        run.channelName = s.channel.c_str();
        // Keeps only the latest descriptor, so after a run the field holds the closing -1.
        run.watch = [this](int fd) { s.watchedFd = fd; };
        system.inputEnded = false;
        return RunProgram(system, run);
    }

    Script s;
};

TEST_F(ProgramRunTest, FirstCopyAnswersRequestsAndDrawsItsDialogs) {
    EXPECT_EQ(Run(FirstCopy), 3);
    EXPECT_EQ(s.boxAnswer, BoxAnswerOk);
    EXPECT_EQ(s.watchedFd, -1); // told to stop watching at the end
    EXPECT_FALSE(IsWindowVisible(s.hidden));
}

TEST_F(ProgramRunTest, HiddenWindowIsShownWhenItIsTheOnlyOneWithTheTitle) {
    const WindowHandle hidden = MakeWindow(0, PageClass, u"Alone", Style::Popup, 0, 26, 240, 268,
                                           nullptr, nullptr, nullptr, nullptr);
    EXPECT_TRUE(BringTitledWindowForward(u"Alone"));
    EXPECT_TRUE(IsWindowVisible(hidden));
    EXPECT_EQ(ActiveWindow(), hidden);
    EXPECT_FALSE(BringTitledWindowForward(u"Nobody"));
}

TEST_F(ProgramRunTest, LaterCopyAsksTheFirstThroughFindWindow) {
    InstanceChannel first;
    // Has to listen before the later copy starts, or there would be nobody to take its request.
    ASSERT_TRUE(first.Listen(s.channel.c_str()));
    EXPECT_EQ(Run(LaterCopy), 1);
    EXPECT_FALSE(s.foundTitle);
    EXPECT_EQ(s.watchedFd, -1); // what its windows watch, until the end
    std::vector<std::u16string> titles;
    // The request waits in the channel until polled, so collecting it after the run is early
    // enough.
    first.Poll([&](std::u16string_view title) { titles.emplace_back(title); });
    EXPECT_EQ(titles, std::vector<std::u16string>{u"Varnok"});
    // Outside a run nobody is asked.
    FindTopLevelWindow(nullptr, u"Varnok");
    EXPECT_EQ(first.Poll([](std::u16string_view) {}), 0);
}

TEST_F(ProgramRunTest, NoEntryRoutineIsAFailure) {
    // The runner's own failure code, distinct from the 3 and 1 that the routines above return.
    EXPECT_EQ(Run(nullptr), 2);
}
