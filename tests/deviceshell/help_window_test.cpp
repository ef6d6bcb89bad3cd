/*
 * Opens the help page in a window inside the program and reads it from the screen while keys, taps
 * and the wheel move through it. The fixture removes the desktop's environment variables before a
 * test starts the viewer and puts them back at the end. StartHelpViewer returns with the window
 * open; each Run then handles the queued input and leaves the window as it is, so a test can go on
 * from there.
 */
#include "shell_fixture.h"

#include "platform/deviceshell/help_viewer.h"
#include "platform/deviceshell/help_window.h"

#include <cstdlib>
#include <string>

using namespace shelltest;

namespace {

// No desktop: the help shows inside the program.
class HelpWindowTest : public ShellTest {
protected:
    // The variables must be gone before the viewer is started, since they are the sign of a
    // desktop.
    HelpWindowTest() {
        SaveAndClear("DISPLAY", display);
        SaveAndClear("WAYLAND_DISPLAY", wayland);
        page = Page(u"Learn");
    }
    ~HelpWindowTest() override {
        Restore("DISPLAY", display);
        Restore("WAYLAND_DISPLAY", wayland);
    }
    // An unset variable is saved as a string of one null character. No real value can look like
    // that, so unset and empty stay different. The value is copied before unsetenv, which may make
    // the pointer invalid.
    static void SaveAndClear(const char* name, std::string& saved) {
        const char* value = std::getenv(name);
        saved = value ? value : std::string(1, '\0');
        unsetenv(name);
    }
    static void Restore(const char* name, const std::string& saved) {
        // A variable that was unset before the test stays unset.
        if (saved != std::string(1, '\0'))
            setenv(name, saved.c_str(), 1);
    }
    // The first row of the help page: the screen row below the navigation bar.
    std::string TopRow() { return Line(1); }
    // The first check matters when no window is active: with no help window either, the comparison
    // would be null with null, and true.
    bool HelpShows() {
        return ActiveWindow() && ActiveWindow() == FindTopLevelWindow(HelpWindowClassName, nullptr);
    }

    std::string display;
    std::string wayland;
    WindowHandle page = nullptr;
};

TEST_F(HelpWindowTest, ShowsThePageAndItsLegendAndClosesWithEscOrF2) {
    for (const Key close : {Key::Escape, Key::F2}) {
        ASSERT_TRUE(StartHelpViewer(u"varnok.htm"));
        ASSERT_TRUE(HelpShows());
        EXPECT_NE(Line(0).find("Varnok Help"), std::string::npos) << Line(0);
        EXPECT_NE(Line(0).find("[ok]"), std::string::npos) << Line(0);
        EXPECT_EQ(TopRow().substr(0, 12), " Varnok Help");
        EXPECT_NE(Line(23).find("Esc/F2:close"), std::string::npos) << Line(23);
        frontend.QueueKey(close);
        Run();
        EXPECT_FALSE(HelpShows());
        EXPECT_EQ(ActiveWindow(), page);
    }
}

TEST_F(HelpWindowTest, KeysScrollAndFollowLinks) {
    ASSERT_TRUE(StartHelpViewer(u"varnok.htm"));
    struct Step {
        std::vector<Key> keys;
        std::string top; // the start of the first row afterwards
    };
    // All steps run in the same window, each from where the last one ended; those that need the
    // top start with Home.
    const Step steps[] = {
        {{Key::Down, Key::Down}, " Varnok is a flashcard"},
        {{Key::Home}, " Varnok Help"},
        {{Key::Tab, Key::Enter}, " A first session"}, // the first link of the contents
        {{Key::Home, Key::Tab, Key::Tab, Key::Enter}, " The course list"},
        {{Key::End, Key::BackTab, Key::Enter}, " Varnok Help"}, // the last link: back to the top
        {{Key::PageDown, Key::PageUp}, " Varnok Help"},
    };
    for (const Step& step : steps) {
        for (const Key key : step.keys)
            frontend.QueueKey(key);
        Run();
        EXPECT_EQ(TopRow().substr(0, step.top.size()), step.top) << TopRow();
    }
    // End shows the end of the page; the wheel scrolls three rows a notch.
    frontend.QueueKey(Key::End);
    Run();
    EXPECT_NE(ScreenText(system.Screen()).find("Back to the top"), std::string::npos);
    frontend.QueueKey(Key::Home);
    for (int i = 0; i < 3; ++i)
        frontend.QueueKey(Key::Down);
    Run();
    // Serves as the measure for the wheel: one notch down from the top must show the same first
    // row as three Down keys.
    const std::string threeDown = TopRow();
    frontend.QueueKey(Key::Home);
    frontend.QueueWheel(10, 5, -1);
    Run();
    EXPECT_EQ(TopRow(), threeDown);
    frontend.QueueWheel(10, 5, 1);
    Run();
    EXPECT_EQ(TopRow().substr(0, 12), " Varnok Help");
}

TEST_F(HelpWindowTest, ATapOnALinkFollowsItAndAnAnchorOpensThere) {
    ASSERT_TRUE(StartHelpViewer(u"varnok.htm#keys"));
    EXPECT_EQ(TopRow().substr(0, 5), " Keys");
    frontend.QueueKey(Key::Home);
    Run();
    int row = -1;
    // Row 0 is the navigation bar and row 23 the legend, so only the page's own rows are searched.
    for (int y = 1; y < 23 && row < 0; ++y)
        if (Line(y).find("The menus") != std::string::npos)
            row = y;
    ASSERT_GE(row, 0) << ScreenText(system.Screen());
    // The position found is a byte offset, equal to the screen column as long as only single-byte
    // characters stand before it. Two more cells put the tap inside the link's text.
    frontend.QueueClick(static_cast<int>(Line(row).find("The menus")) + 2, row);
    Run();
    EXPECT_EQ(TopRow().substr(0, 10), " The menus");
}

TEST_F(HelpWindowTest, AMissingFileSaysWhereItBelongs) {
    // A missing file still counts as started, with a window that explains the problem; only the
    // empty name below is refused.
    ASSERT_TRUE(StartHelpViewer(u"no-such-help.htm"));
    system.UpdateScreen();
    EXPECT_NE(ScreenText(system.Screen()).find("Help is not available"), std::string::npos);
    EXPECT_NE(ScreenText(system.Screen()).find("share/varnok/no-such-help.htm"), std::string::npos);
    EXPECT_FALSE(StartHelpViewer(u""));
}

} // namespace
