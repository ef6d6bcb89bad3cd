/*
 * Drives the shell services on a live window system with a headless front end, and judges them by
 * painted text, window rectangles, recorded commands and what the input panel query reports. A
 * visible page becomes active, so row 0 of the screen shows its title and, where asked for, the
 * done button. Queued keys and clicks take effect only when Run pumps the loop. The recorded
 * commands live in one list shared by the passes of a loop. For that reason the table tests empty
 * the list or destroy their window on each pass, so that no case sees what the one before it left
 * behind.
 */
#include "shell_fixture.h"

#include "platform/deviceshell/dialog_init.h"
#include "platform/deviceshell/input_panel.h"

using namespace shelltest;

TEST_F(ShellTest, NavigationBarShowsTheActiveTitleAndTheDoneButton) {
    const WindowHandle page = Page(u"Varnok");
    // The title is painted with a blank on either side, so the six letters take eight cells.
    EXPECT_EQ(Line(0).substr(0, 8), " Varnok ");
    EXPECT_EQ(Line(0).find("[ok]"), std::string::npos);

    ASSERT_TRUE(ShellShowDoneButton(page, 1));
    // The four characters stand in columns 75 to 78, which is why the taps in the later tests aim
    // at column 76.
    EXPECT_EQ(Line(0).find("[ok]"), 75u);

    // A second window without the button takes the bar over.
    const WindowHandle other = Page(u"Other");
    EXPECT_EQ(Line(0).substr(0, 7), " Other ");
    EXPECT_EQ(Line(0).find("[ok]"), std::string::npos);
    // With the active window gone the bar falls back to the first page, whose button must return
    // without being asked for again: the setting belongs to the window, not to the bar.
    DestroyWindow(other);
    EXPECT_EQ(Line(0).find("[ok]"), 75u);

    ASSERT_TRUE(ShellShowDoneButton(page, 0));
    EXPECT_EQ(Line(0).find("[ok]"), std::string::npos);
    EXPECT_FALSE(ShellShowDoneButton(nullptr, 1));
}

TEST_F(ShellTest, DoneButtonSendsCommandOneByTapAndKey) {
    struct Case {
        const char* name;
        bool shown;
        bool useKey;
        size_t commands;
    };
    const Case cases[] = {
        {"tap", true, false, 1},
        {"F2", true, true, 1},
        {"tap without the button", false, false, 0},
        {"F2 without the button", false, true, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Without this the second case would find two commands, its own and the one from the first
        // case.
        Commands().clear();
        const WindowHandle page = Page();
        ShellShowDoneButton(page, c.shown ? 1 : 0);
        if (c.useKey)
            frontend.QueueKey(Key::F2);
        else
            frontend.QueueClick(76, 0);
        Run();
        // Stops the test on a wrong count, so the index below cannot reach into an empty list.
        ASSERT_EQ(Commands().size(), c.commands);
        if (c.commands) {
            EXPECT_EQ(Commands()[0], (Command{page, 1, 0}));
        }
        DestroyWindow(page);
    }
}

TEST_F(ShellTest, DoneButtonOfADisabledWindowSendsNothing) {
    const WindowHandle page = Page();
    ShellShowDoneButton(page, 1);
    // The button stays set on the page; being disabled is what must silence both the key and the
    // tap.
    EnableWindow(page, false);
    frontend.QueueKey(Key::F2);
    frontend.QueueClick(76, 0);
    Run();
    EXPECT_TRUE(Commands().empty());
}

TEST_F(ShellTest, DialogInitialisationAppliesItsFlags) {
    struct Case {
        const char* name;
        uint32_t mask;
        uint32_t flags;
        Rect rect;
        bool done;
        bool panelAfter;
    };
    // The size MakeWindow gives below: 30 + 100 = 130 and 60 + 100 = 160. The full rectangle runs
    // from 26, under the title bar, to 294, which is 320 less the 26 of the menu bar.
    const Rect small{30, 60, 130, 160};
    const Rect full{0, 26, 240, 294};
    // Flag 1 asks for the done button, 4 for full screen and 8 for the panel to go down, and they
    // combine freely. With mask 0 the same flags count for nothing, so the last case must leave
    // the rectangle, the bar and the panel as they were.
    const Case cases[] = {
        {"done only", 1, 1, small, true, true},
        {"full screen", 1, 1 | 4, full, true, true},
        {"panel down", 1, 1 | 8, small, true, false},
        {"all three", 1, 1 | 4 | 8, full, true, false},
        {"flags not valid", 0, 1 | 4 | 8, small, false, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const WindowHandle dialog =
            MakeWindow(0, PageClass, u"Dialog", Style::Popup | Style::Visible, 30, 60, 100, 100,
                       nullptr, nullptr, nullptr, nullptr);
        // Raised afresh on each pass, since a case with flag 8 leaves the panel down for the next
        // one.
        ASSERT_TRUE(ShowInputPanel(InputPanelShow::On));
        DialogInitRecord record{c.mask, dialog, c.flags};
        ASSERT_TRUE(ShellInitDialog(&record));
        Rect rect;
        WindowRect(dialog, &rect);
        EXPECT_EQ(rect, c.rect);
        EXPECT_EQ(Line(0).find("[ok]") != std::string::npos, c.done);
        InputPanelInfo info;
        ASSERT_TRUE(QuerySystemParameter(InputPanelAction::Query, 0, &info, 0));
        EXPECT_EQ((info.flags & InputPanelFlag::On) != 0, c.panelAfter);
        DestroyWindow(dialog);
    }
    // Mask and flags are those of the first case, so only the made-up handle can be the cause of
    // the refusal.
    DialogInitRecord stale{1, reinterpret_cast<WindowHandle>(0x12345), 1};
    EXPECT_FALSE(ShellInitDialog(&stale));
    EXPECT_FALSE(ShellInitDialog(nullptr));
}

TEST_F(ShellTest, InputPanelQueryDescribesTheVisibleDesktop) {
    struct Case {
        uint32_t show;
        uint32_t flags;
        Rect visible;
        int fittedHeight; // what a page fitted to the desktop above a menu bar gets
    };
    const Case cases[] = {
        {InputPanelShow::On, InputPanelFlag::On | InputPanelFlag::Docked, {0, 26, 240, 214}, 188},
        {InputPanelShow::Off, InputPanelFlag::Docked, {0, 26, 240, 320}, 268},
    };
    for (const Case& c : cases) {
        ASSERT_TRUE(ShowInputPanel(c.show));
        InputPanelInfo info;
        ASSERT_TRUE(QuerySystemParameter(InputPanelAction::Query, 0, &info, 0));
        EXPECT_EQ(info.flags, c.flags);
        EXPECT_EQ(info.visibleDesktop, c.visible);
        EXPECT_EQ(info.panel, (Rect{0, 214, 240, 294}));
        EXPECT_EQ(info.imageData, nullptr);
        // The page's own arithmetic: the bar's height comes off unless the panel is up and
        // docked.
        int height = info.visibleDesktop.Height();
        // Both bits have to be tested together. With the panel off the flags still hold Docked, so
        // a test for either bit would skip the subtraction and give 294 instead of 268.
        const uint32_t both = InputPanelFlag::On | InputPanelFlag::Docked;
        if ((info.flags & both) != both)
            height -= 26;
        EXPECT_EQ(height, c.fittedHeight);
    }
    InputPanelInfo wrongSize;
    // 49 bytes is the record's size at neither pointer width, and the size is what the query goes
    // by.
    wrongSize.size = 48 + 1;
    EXPECT_FALSE(QuerySystemParameter(InputPanelAction::Query, 0, &wrongSize, 0));
    InputPanelInfo info;
    EXPECT_FALSE(QuerySystemParameter(224, 0, &info, 0));
    EXPECT_FALSE(ShowInputPanel(2));
}

TEST_F(ShellTest, ActivatingAWindowThatKeepsThePanelDownHidesIt) {
    const WindowHandle page = Page(u"Page");
    DialogInitRecord record{1, page, 8};
    ShellInitDialog(&record);
    // Takes the activation away from the first page; otherwise activating that page below would
    // change nothing and the panel would stay up.
    const WindowHandle other = Page(u"Other");
    ShowInputPanel(InputPanelShow::On);
    ActivateWindow(page);
    InputPanelInfo info;
    QuerySystemParameter(InputPanelAction::Query, 0, &info, 0);
    EXPECT_EQ(info.flags & InputPanelFlag::On, 0u);
    // Once active, the window may still show the panel itself; other windows coming and going
    // leave it up.
    ShowInputPanel(InputPanelShow::On);
    // Made invisible, so it does not become active. Hiding and destroying it must not count as a
    // new activation of the page, which would put the panel down again.
    const WindowHandle passing = Page(u"Passing", false);
    ShowWindow(passing, ShowCommand::Hide);
    DestroyWindow(passing);
    QuerySystemParameter(InputPanelAction::Query, 0, &info, 0);
    EXPECT_EQ(info.flags & InputPanelFlag::On, InputPanelFlag::On);
    // Another window leaves it as it is.
    ActivateWindow(other);
    QuerySystemParameter(InputPanelAction::Query, 0, &info, 0);
    EXPECT_EQ(info.flags & InputPanelFlag::On, InputPanelFlag::On);
}
