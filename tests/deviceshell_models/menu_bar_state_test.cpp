/*
 * Feeds keys and taps to MenuBarState and checks two things each time: the result handed back to
 * the caller, and where the highlight stands afterwards. The bars come from the program's own
 * menus through ProgramBar, with a small hand-made one for buttons the program does not have. Keys
 * work on a bar as soon as it is built, but taps and popup layouts need Arrange first, which
 * supplies the labels, the screen width and the bar's row. Each case starts from a new bar,
 * because the state builds up from one key to the next.
 */
#include "platform/deviceshell/menu_bar_state.h"
#include "resources/menu_ids.h"
#include "tests/deviceshell_models/program_menus.h"

#include <gtest/gtest.h>

#include <string_view>
#include <vector>

namespace platform {
namespace {

// Ignored tells the caller that the key or tap was not for the bar and may go elsewhere. Handled
// means that the bar used it up, though there is no command to send.
constexpr MenuResult IgnoredResult{MenuAction::Ignored, 0};
constexpr MenuResult HandledResult{MenuAction::Handled, 0};
constexpr MenuResult Send(uint32_t command) {
    return {MenuAction::Command, command};
}

struct Where {
    int32_t button; // HotButton(): -1 when the bar is closed
    int32_t item;   // HotItem(): -1 without an open popup
    bool popup;
};

void ExpectWhere(const MenuBarState& bar, const Where& where, const char* name) {
    EXPECT_EQ(bar.HotButton(), where.button) << name;
    EXPECT_EQ(bar.HotItem(), where.item) << name;
    EXPECT_EQ(bar.PopupOpen(), where.popup) << name;
    // Active has no column of its own in the tables, because it must agree with the button: a
    // closed bar reports button -1.
    EXPECT_EQ(bar.Active(), where.button >= 0) << name;
}

TEST(MenuBarState, KeysOnTheLearningPagesBar) {
    using enum MenuKey;
    // The result is that of the last key alone, while the position is the sum of all the keys. For
    // example Open, Down, Down, Down, Down on the File menu opens the popup at item 0 with the
    // first Down, then goes to 2, 3 and 5, stepping over the separators at 1 and 4.
    struct Case {
        const char* name;
        std::vector<MenuKey> keys;
        MenuResult last;
        // After a chosen command this is -1, -1, false, since choosing closes the popup and the
        // bar together.
        Where where;
    };
    // File: New, -, Save, Save As..., -, About, -, Exit. Course: Edit Lessons..., -, A -> B,
    // B -> A. Lesson: Add Entries..., Reset.
    const Case cases[] = {
        {"F10 highlights the first button", {Open}, HandledResult, {0, -1, false}},
        {"right moves on", {Open, Right}, HandledResult, {1, -1, false}},
        {"left wraps to the last", {Open, Left}, HandledResult, {2, -1, false}},
        {"right wraps to the first", {Open, Right, Right, Right}, HandledResult, {0, -1, false}},
        {"F10 again closes", {Open, Open}, HandledResult, {-1, -1, false}},
        {"down opens at the first item", {Open, Down}, HandledResult, {0, 0, true}},
        {"enter opens too", {Open, Right, Enter}, HandledResult, {1, 0, true}},
        {"up opens at the last item", {Open, Up}, HandledResult, {0, 7, true}},
        {"down skips a separator", {Open, Down, Down}, HandledResult, {0, 2, true}},
        {"down skips each separator", {Open, Down, Down, Down, Down}, HandledResult, {0, 5, true}},
        {"down wraps past the last", {Open, Up, Down}, HandledResult, {0, 0, true}},
        {"up wraps past the first", {Open, Down, Up}, HandledResult, {0, 7, true}},
        {"up skips a separator", {Open, Up, Up}, HandledResult, {0, 5, true}},
        {"enter chooses New", {Open, Down, Enter}, Send(CommandId::New), {-1, -1, false}},
        {"enter chooses Exit", {Open, Up, Enter}, Send(CommandId::Exit), {-1, -1, false}},
        {"A -> B", {Open, Right, Down, Down, Enter}, Send(CommandId::AToB), {-1, -1, false}},
        {"B -> A", {Open, Right, Up, Enter}, Send(CommandId::BToA), {-1, -1, false}},
        {"Reset", {Open, Left, Down, Down, Enter}, Send(CommandId::Reset), {-1, -1, false}},
        {"esc closes the popup first", {Open, Down, Escape}, HandledResult, {0, -1, false}},
        {"then the bar", {Open, Down, Escape, Escape}, HandledResult, {-1, -1, false}},
        {"F10 in a popup closes all", {Open, Down, Open}, HandledResult, {-1, -1, false}},
        {"right in a popup opens the next", {Open, Down, Down, Right}, HandledResult, {1, 0, true}},
        {"left in a popup wraps", {Open, Down, Left}, HandledResult, {2, 0, true}},
        {"closed: arrows are not the bar's", {Left}, IgnoredResult, {-1, -1, false}},
        {"closed: enter is not the bar's", {Enter}, IgnoredResult, {-1, -1, false}},
        {"closed: esc is not the bar's", {Escape}, IgnoredResult, {-1, -1, false}},
        {"after a choice the keys go elsewhere",
         {Open, Down, Enter, Down},
         IgnoredResult,
         {-1, -1, false}},
    };
    for (const Case& c : cases) {
        // Built anew for each case; a bar left open by one case would take the next case's Open as
        // a request to close.
        MenuBarState bar = ProgramBar(MenuId::LearningPage);
        MenuResult result;
        for (MenuKey key : c.keys)
            result = bar.Key(key);
        EXPECT_EQ(result, c.last) << c.name;
        ExpectWhere(bar, c.where, c.name);
    }
}

TEST(MenuBarState, ButtonsWithoutAPopupSendTheirCommand) {
    using enum MenuKey;
    // The browser's "New" has no submenu; a button naming a missing popup acts the same.
    const MenuItemTemplate items[] = {{0, u"", true, false}, {21, u"Only"}};
    // The popup begins with a separator, so it opens at item 1, which is also the only place its
    // highlight can be.
    const MenuPopupTemplate popups[] = {{u"", 0, items}};
    const MenuTemplate menu{popups};
    // Open passes over the disabled button 0 and lands on 1. Left from there skips 0 again and
    // wraps to 3, whose popup number 9 does not exist, so Down sends its command 13 instead of
    // opening anything.
    const MenuBarButtonTemplate buttons[] = {
        {MenuBarButtonValue::NoImage, 10, 0, 0x18, 1, 0, 0}, // disabled
        {MenuBarButtonValue::NoImage, 11, 4, 0x18, 2, 0, 0}, // opens the popup
        {MenuBarButtonValue::NoImage, 12, 4, 0x10, 3, 0, MenuBarButtonValue::NoSubmenu},
        {MenuBarButtonValue::NoImage, 13, 4, 0x18, 4, 0, 9}, // no popup 9
    };
    const MenuBarTemplate fixture{1, buttons};

    struct Case {
        const char* name;
        bool browser; // the program's browser bar instead of the fixture
        std::vector<MenuKey> keys;
        MenuResult last;
        Where where;
    };
    // Arrows along the bar do not send a command by themselves. Open, Down, Right goes from the
    // open popup of button 1 to the plain button 2, closes the popup and only highlights; command
    // 12 goes out with the Enter of the following case.
    const Case cases[] = {
        {"browser: enter sends New", true, {Open, Enter}, Send(CommandId::New), {-1, -1, false}},
        {"browser: down sends New", true, {Open, Down}, Send(CommandId::New), {-1, -1, false}},
        {"browser: right stays on the one button",
         true,
         {Open, Right},
         HandledResult,
         {0, -1, false}},
        {"a disabled button is passed over", false, {Open}, HandledResult, {1, -1, false}},
        {"and never reached by the arrows", false, {Open, Left}, HandledResult, {3, -1, false}},
        {"a popup opens past a leading separator",
         false,
         {Open, Down},
         HandledResult,
         {1, 1, true}},
        {"a lone item stays highlighted",
         false,
         {Open, Down, Down, Up},
         HandledResult,
         {1, 1, true}},
        {"moving onto a plain button only highlights it",
         false,
         {Open, Down, Right},
         HandledResult,
         {2, -1, false}},
        {"which then sends its command",
         false,
         {Open, Down, Right, Enter},
         Send(12),
         {-1, -1, false}},
        {"a missing popup sends the command", false, {Open, Left, Down}, Send(13), {-1, -1, false}},
    };
    for (const Case& c : cases) {
        MenuBarState bar = c.browser ? ProgramBar(MenuId::Browser) : MenuBarState(fixture, &menu);
        MenuResult result;
        for (MenuKey key : c.keys)
            result = bar.Key(key);
        EXPECT_EQ(result, c.last) << c.name;
        ExpectWhere(bar, c.where, c.name);
    }

    // A bar without buttons stays usable: Open is ignored rather than making it active, and asking
    // for a button that is not there gives a disabled one without a popup.
    MenuBarState empty;
    EXPECT_EQ(empty.Key(Open), IgnoredResult);
    EXPECT_FALSE(empty.Active());
    EXPECT_FALSE(empty.Button(0).Enabled());
    EXPECT_EQ(empty.PopupOf(0), -1);
}

// Both bars on the 80-column screen, bar on row 23. File [0,6), Course [6,14), Lesson [14,22).
// File's popup: frame columns 0..14, rows 13..22; its items on rows 14..21.
MenuBarState Arranged(uint32_t id) {
    MenuBarState bar = ProgramBar(id);
    // Each label takes its length and a blank on both sides: File 4 + 2 = 6 columns, Course and
    // Lesson 6 + 2 = 8 each, which gives the ranges above. New takes 5, columns 0 to 4.
    const std::u16string_view learning[] = {u"File", u"Course", u"Lesson"};
    const std::u16string_view browser[] = {u"New"};
    // The labels have to match the bar's buttons in number and order, so each bar gets its own
    // list.
    if (id == MenuId::LearningPage)
        bar.Arrange(learning, 80, 23);
    else
        bar.Arrange(browser, 80, 23);
    return bar;
}

TEST(MenuBarState, Taps) {
    // The two flags set up the state before the tap, the cell is column then row, and the position
    // is the one after the tap.
    struct Case {
        const char* name;
        uint32_t bar;
        bool fileOpen; // the File popup is open before the tap
        bool active;   // the bar is active (F10) before the tap
        Point cell;
        MenuResult result;
        Where where;
    };
    // Items start on row 14, so row 17 is item 3, Save As..., and row 15 is item 1, a separator,
    // which leaves the popup open. Column 13 is the last one inside the frame and 15 the first one
    // beyond it. The same tap on the page at (40, 10) is ignored while the bar is closed, but an
    // active bar uses it up to close itself. In the browser column 5 is the first past New.
    const Case cases[] = {
        {"a button opens its popup",
         MenuId::LearningPage,
         false,
         false,
         {2, 23},
         HandledResult,
         {0, 0, true}},
        {"the second button",
         MenuId::LearningPage,
         false,
         false,
         {13, 23},
         HandledResult,
         {1, 0, true}},
        {"the bar's empty end",
         MenuId::LearningPage,
         false,
         false,
         {40, 23},
         IgnoredResult,
         {-1, -1, false}},
        {"the page", MenuId::LearningPage, false, false, {40, 10}, IgnoredResult, {-1, -1, false}},
        {"an item chooses it",
         MenuId::LearningPage,
         true,
         false,
         {5, 14},
         Send(CommandId::New),
         {-1, -1, false}},
        {"the last item",
         MenuId::LearningPage,
         true,
         false,
         {13, 21},
         Send(CommandId::Exit),
         {-1, -1, false}},
        {"Save As...",
         MenuId::LearningPage,
         true,
         false,
         {5, 17},
         Send(CommandId::SaveAs),
         {-1, -1, false}},
        {"a separator does nothing",
         MenuId::LearningPage,
         true,
         false,
         {5, 15},
         HandledResult,
         {0, 0, true}},
        {"the frame does nothing",
         MenuId::LearningPage,
         true,
         false,
         {0, 13},
         HandledResult,
         {0, 0, true}},
        {"its own button closes it",
         MenuId::LearningPage,
         true,
         false,
         {0, 23},
         HandledResult,
         {-1, -1, false}},
        {"another button switches",
         MenuId::LearningPage,
         true,
         false,
         {20, 23},
         HandledResult,
         {2, 0, true}},
        {"next to the popup closes",
         MenuId::LearningPage,
         true,
         false,
         {15, 14},
         HandledResult,
         {-1, -1, false}},
        {"the page closes an active bar",
         MenuId::LearningPage,
         false,
         true,
         {40, 10},
         HandledResult,
         {-1, -1, false}},
        {"browser: New sends its command",
         MenuId::Browser,
         false,
         false,
         {0, 23},
         Send(CommandId::New),
         {-1, -1, false}},
        {"browser: past New",
         MenuId::Browser,
         false,
         false,
         {5, 23},
         IgnoredResult,
         {-1, -1, false}},
    };
    for (const Case& c : cases) {
        MenuBarState bar = Arranged(c.bar);
        if (c.fileOpen) {
            // Opens File by a tap in its columns 0 to 5. A failure here ends the test, as the tap
            // under test would then start from the wrong state.
            ASSERT_EQ(bar.Tap({1, 23}), HandledResult) << c.name;
        }
        // Makes the bar active without opening a popup, unlike the tap above.
        if (c.active)
            bar.Key(MenuKey::Open);
        EXPECT_EQ(bar.Tap(c.cell), c.result) << c.name;
        ExpectWhere(bar, c.where, c.name);
    }
}

TEST(MenuBarState, TheMenuItAnswersWithIsLive) {
    MenuBarState bar = Arranged(MenuId::LearningPage);
    // The answer is the item's former state, not the new one. The mark is set while the popup is
    // closed, through the menu the bar itself holds.
    EXPECT_EQ(bar.Menu().CheckItem(CommandId::BToA, MenuCheck::Checked), MenuCheck::Unchecked);
    // The popup that then opens shows the mark.
    bar.Tap({8, 23});
    ASSERT_TRUE(bar.PopupOpen());
    // B -> A is item 3 of the Course popup, after Edit Lessons..., a separator and A -> B.
    EXPECT_TRUE(bar.Menu().Popup(bar.PopupOf(bar.HotButton())).items[3].checked);
    const MenuPopupLayout layout = bar.PopupLayout();
    // The bottom edge is exclusive: the frame's last row is 22, right above the bar on row 23. Its
    // left edge is that of the Course button, column 6, and the four items take four rows, the
    // separator among them.
    EXPECT_EQ(layout.frame.bottom, 23);
    EXPECT_EQ(layout.frame.left, 6);
    EXPECT_EQ(layout.items.Height(), 4);
    bar.Close();
    // With no popup open there is nothing to place, so the layout has an empty frame.
    EXPECT_EQ(bar.PopupLayout().frame, Rect{});
}

} // namespace
} // namespace platform
