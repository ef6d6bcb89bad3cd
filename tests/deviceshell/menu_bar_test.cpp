/*
 * Creates menu bars for pages and works them by keys, taps and messages, checking the bottom row,
 * the popups above it and the commands that reach the page. A Run handles the queued input and
 * returns with any popup still open, so a test can look at the screen and then go on with more
 * input. Commands add up in one list during a test, which is why the checks count them or take the
 * last. Check marks belong to the bar's menu, reached through the handle that the bar returns for
 * a message.
 */
#include "shell_fixture.h"

#include "platform/deviceshell/menu_bar.h"
#include "platform/deviceshell/menu_bar_messages.h"
#include "platform/deviceshell/menu_state.h"
#include "resources/menu_ids.h"
#include "resources/menus.h"
#include "resources/program_module.h"

using namespace shelltest;

namespace {

// Static, so the module outlives the bars made from it; the two empty braces are parts these tests
// do without.
const Module& ProgramMenusModule() {
    static const Module module{ProgramStrings(), {}, ProgramMenus(), ProgramMenuBars(), {}};
    return module;
}

} // namespace

TEST_F(ShellTest, MenuBarStandsOnTheBottomRowWhileItsWindowIsActive) {
    const WindowHandle page = Page(u"Page");
    const WindowHandle bar = Bar(page);
    ASSERT_TRUE(bar);
    Rect rect;
    WindowRect(bar, &rect);
    // Row 23 in the device's pixels, 26 high and the full 240 wide.
    EXPECT_EQ(rect, (Rect{0, 294, 240, 320}));
    EXPECT_TRUE(IsWindowVisible(bar));
    EXPECT_EQ(ActiveWindow(), page); // the bar never takes activation
    EXPECT_EQ(Line(23).substr(0, 10), " Go  View ");

    const WindowHandle other = Page(u"Other");
    EXPECT_FALSE(IsWindowVisible(bar));
    EXPECT_EQ(Line(23).find("Go"), std::string::npos);
    // With the other page hidden the first one becomes active again, and its bar comes back
    // without being created anew.
    ShowWindow(other, ShowCommand::Hide);
    EXPECT_TRUE(IsWindowVisible(bar));

    // The newest bar of a window is the one shown; the bar goes with its window.
    const WindowHandle empty = Bar(page, 0, nullptr, MenuBarRecordFlag::Empty);
    ASSERT_TRUE(empty);
    EXPECT_TRUE(IsWindowVisible(empty));
    EXPECT_FALSE(IsWindowVisible(bar));
    DestroyWindow(page);
    EXPECT_FALSE(IsWindow(bar));
    EXPECT_FALSE(IsWindow(empty));
}

// One record is used throughout. Each wrong field is put right before the next is spoiled, so
// every refusal has a single cause.
TEST_F(ShellTest, MenuBarCreationRefusesBadRecords) {
    const WindowHandle page = Page();
    MenuBarRecord record;
    record.parent = page;
    record.menuBarId = 77; // no such record
    record.instance = &TestModule;
    EXPECT_FALSE(ShellCreateMenuBar(&record));
    EXPECT_EQ(record.menuBar, nullptr);
    record.menuBarId = 50;
    record.size = 12;
    EXPECT_FALSE(ShellCreateMenuBar(&record));
    record.size = sizeof(MenuBarRecord);
    record.parent = reinterpret_cast<WindowHandle>(0x7777);
    EXPECT_FALSE(ShellCreateMenuBar(&record));
    EXPECT_FALSE(ShellCreateMenuBar(nullptr));
    record.instance = nullptr;
    record.parent = page;
    EXPECT_FALSE(ShellCreateMenuBar(&record));
}

TEST_F(ShellTest, KeysChooseFromTheMenuBar) {
    struct Case {
        const char* name;
        std::vector<Key> keys;
        std::vector<uint16_t> commands;
    };
    // The popup holds an item, a separator and a second item, so two Downs reach 101. In the Esc
    // case the first closes the popup and the second leaves the bar, after which Enter must choose
    // nothing.
    const Case cases[] = {
        {"first item", {Key::F10, Key::Down, Key::Enter}, {100}},
        {"over the separator", {Key::F10, Key::Down, Key::Down, Key::Enter}, {101}},
        {"button without popup", {Key::F10, Key::Right, Key::Enter}, {901}},
        {"escape closes", {Key::F10, Key::Down, Key::Escape, Key::Escape, Key::Enter}, {}},
        {"F10 closes", {Key::F10, Key::F10, Key::Down}, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Starts the list afresh for each case; the page is destroyed at the end so that its bar
        // does not remain for the next one.
        Commands().clear();
        const WindowHandle page = Page();
        ASSERT_TRUE(Bar(page));
        for (Key key : c.keys)
            frontend.QueueKey(key);
        Run();
        std::vector<uint16_t> got;
        for (const Command& command : Commands()) {
            EXPECT_EQ(command.window, page);
            EXPECT_EQ(command.code, 0);
            got.push_back(command.id);
        }
        EXPECT_EQ(got, c.commands);
        DestroyWindow(page);
    }
}

TEST_F(ShellTest, PopupShowsItsItemsAboveTheBarWithCheckMarks) {
    const WindowHandle page = Page();
    ASSERT_TRUE(Bar(page));
    frontend.QueueKey(Key::F10);
    frontend.QueueKey(Key::Down);
    Run();
    // Frame on rows 18 and 22, three items between.
    EXPECT_EQ(Line(18).rfind("\u250C\u2500", 0), 0u);
    EXPECT_EQ(Line(22).rfind("\u2514\u2500", 0), 0u);
    EXPECT_NE(Line(19).find("  First"), std::string::npos);
    EXPECT_NE(Line(21).find("\u2713 Second"), std::string::npos);
    // The highlighted item is drawn reversed.
    const size_t first = Line(19).find("First");
    ASSERT_NE(first, std::string::npos);
    // Column 3 lies within the item's row inside the frame. Down has opened the popup with its
    // first item highlighted.
    EXPECT_TRUE(system.Screen().At(3, 19).attrs & AttrReverse);
    EXPECT_FALSE(system.Screen().At(3, 21).attrs & AttrReverse);
    frontend.QueueKey(Key::Escape);
    // One Esc for the popup and one for the bar.
    frontend.QueueKey(Key::Escape);
    Run();
    EXPECT_EQ(Line(19).find("First"), std::string::npos);
}

// A terminal one row short leaves out the row above the bar: the popup stands a row higher
// there, whole, and a tap chooses the item drawn where it lands.
TEST_F(ShellTest, APopupStandsClearOfTheRowATerminalLeavesOut) {
    struct Case {
        int hiddenRow;
        int top; // the popup's top frame row; its bottom one is four rows lower
    };
    // With nothing hidden the frame takes rows 18 to 22. Hiding row 22 would cut off its bottom,
    // so it moves up to 17 to 21. A hidden row 5 is far from the popup and moves nothing.
    for (const Case c : {Case{-1, 18}, Case{22, 17}, Case{5, 18}}) {
        SCOPED_TRACE(c.hiddenRow);
        frontend.HideScreenRow(c.hiddenRow);
        const WindowHandle page = Page();
        ASSERT_TRUE(Bar(page));
        frontend.QueueClick(1, 23);
        Run();
        EXPECT_EQ(Line(c.top).rfind("\u250C\u2500", 0), 0u);
        EXPECT_EQ(Line(c.top + 4).rfind("\u2514\u2500", 0), 0u);
        EXPECT_NE(Line(c.top + 3).find("\u2713 Second"), std::string::npos);
        // The second item is three rows below the top of the frame wherever the popup stands, so
        // the tap has to follow the drawing.
        frontend.QueueClick(4, c.top + 3);
        Run();
        ASSERT_FALSE(Commands().empty());
        EXPECT_EQ(Commands().back(), (Command{page, 101, 0}));
        DestroyWindow(page);
    }
}

TEST_F(ShellTest, TapsOpenAndChoose) {
    const WindowHandle page = Page();
    ASSERT_TRUE(Bar(page));
    // The bar reads " Go  View ", so column 6 is inside "View" and column 1 inside "Go".
    frontend.QueueClick(6, 23); // "View": its own command
    Run();
    ASSERT_EQ(Commands().size(), 1u);
    EXPECT_EQ(Commands()[0], (Command{page, 901, 0}));

    frontend.QueueClick(1, 23); // "Go" opens its popup
    Run();
    EXPECT_NE(Line(21).find("Second"), std::string::npos);
    frontend.QueueClick(4, 21); // "Second"
    Run();
    ASSERT_EQ(Commands().size(), 2u);
    EXPECT_EQ(Commands()[1], (Command{page, 101, 0}));
    EXPECT_EQ(Line(21).find("Second"), std::string::npos);

    // A tap elsewhere closes an open popup and reaches nothing else.
    frontend.QueueClick(1, 23);
    // This tap falls outside both the popup and the bar; the count staying at 2 shows that it
    // chose nothing.
    frontend.QueueClick(40, 10);
    Run();
    EXPECT_EQ(Commands().size(), 2u);
    EXPECT_EQ(Line(21).find("Second"), std::string::npos);
}

TEST_F(ShellTest, CheckMarksSetByCommandThroughTheBarsMenu) {
    const WindowHandle page = Page();
    const WindowHandle bar = Bar(page);
    const auto menu = reinterpret_cast<MenuHandle>(SendMessage(bar, MenuBarMsg::GetMenu, 0, 0));
    ASSERT_TRUE(menu);
    struct Case {
        uint32_t command;
        uint32_t flags;
        int32_t previous;
    };
    // The cases work on the same menu in order, so each expected state is what the ones before
    // left: 101 starts checked, is unchecked by the first case and found unchecked by the second.
    // No item has the command 555.
    const Case cases[] = {
        {101, MenuCheck::Unchecked, MenuCheck::Checked},
        {101, MenuCheck::Unchecked, MenuCheck::Unchecked},
        {100, MenuCheck::Checked, MenuCheck::Unchecked},
        {100, MenuCheck::Checked, MenuCheck::Checked},
        {555, MenuCheck::Checked, MenuCheck::NoItem},
    };
    for (const Case& c : cases)
        EXPECT_EQ(MarkMenuCommand(menu, c.command, c.flags), c.previous) << c.command;
    // A value that is not a menu's handle gets the same answer as a missing item.
    EXPECT_EQ(MarkMenuCommand(reinterpret_cast<MenuHandle>(0x1234), 100, 0), MenuCheck::NoItem);
    EXPECT_EQ(MarkMenuCommand(nullptr, 100, 0), MenuCheck::NoItem);

    frontend.QueueKey(Key::F10);
    frontend.QueueKey(Key::Down);
    Run();
    EXPECT_NE(Line(19).find("\u2713 First"), std::string::npos);
    EXPECT_NE(Line(21).find("  Second"), std::string::npos);
}

TEST_F(ShellTest, EmptyBarExistsAndShowsNoButtons) {
    const WindowHandle page = Page();
    const WindowHandle bar = Bar(page, 0, nullptr, MenuBarRecordFlag::Empty);
    ASSERT_TRUE(bar);
    EXPECT_TRUE(IsWindowVisible(bar));
    const auto menu =
        reinterpret_cast<const MenuState*>(SendMessage(bar, MenuBarMsg::GetMenu, 0, 0));
    // The empty bar still has a menu state, only one without popups, so code that asks for the
    // menu need not treat it apart.
    ASSERT_TRUE(menu);
    EXPECT_EQ(menu->PopupCount(), 0);
    frontend.QueueKey(Key::F10);
    frontend.QueueKey(Key::Enter);
    frontend.QueueClick(1, 23);
    Run();
    EXPECT_TRUE(Commands().empty());
    EXPECT_EQ(Line(23).find("F10"), std::string::npos);
}

TEST_F(ShellTest, ProgramMenuBarsWork) {
    const WindowHandle page = Page(u"Varnok");
    const WindowHandle learning = Bar(page, MenuId::LearningPage, &ProgramMenusModule());
    ASSERT_TRUE(learning);
    EXPECT_EQ(Line(23).substr(0, 21), " File  Course  Lesson");
    // Course > B -> A: Edit Lessons, line, A -> B, B -> A.
    for (Key key : {Key::F10, Key::Right, Key::Down, Key::Down, Key::Down, Key::Enter})
        frontend.QueueKey(key);
    // File > Exit from the end of the popup.
    for (Key key : {Key::F10, Key::Up, Key::Enter})
        frontend.QueueKey(key);
    // One Run handles both choices, as the first Enter closes the menu and the second F10 opens it
    // again. The separator is stepped over, so three Downs reach B to A; Up from the bar opens the
    // File popup at its last item.
    Run();
    ASSERT_EQ(Commands().size(), 2u);
    EXPECT_EQ(Commands()[0].id, CommandId::BToA);
    EXPECT_EQ(Commands()[1].id, CommandId::Exit);

    const auto menu =
        reinterpret_cast<MenuHandle>(SendMessage(learning, MenuBarMsg::GetMenu, 0, 0));
    // Choosing B to A above sent its command but set no mark, so both items are still unchecked
    // here. Marking one does not touch the other; the caller has to keep the pair in step.
    EXPECT_EQ(MarkMenuCommand(menu, CommandId::AToB, MenuCheck::Checked), MenuCheck::Unchecked);
    EXPECT_EQ(MarkMenuCommand(menu, CommandId::BToA, MenuCheck::Unchecked), MenuCheck::Unchecked);
    EXPECT_EQ(MarkMenuCommand(menu, CommandId::AToB, MenuCheck::Unchecked), MenuCheck::Checked);

    const WindowHandle frame = Page(u"Varnok");
    // A second page with a bar of its own: its bar takes the bottom row, and its command must name
    // the new page as its window.
    ASSERT_TRUE(Bar(frame, MenuId::Browser, &ProgramMenusModule()));
    EXPECT_EQ(Line(23).substr(0, 5), " New ");
    frontend.QueueClick(2, 23);
    Run();
    ASSERT_EQ(Commands().size(), 3u);
    EXPECT_EQ(Commands()[2], (Command{frame, CommandId::New, 0}));
}
