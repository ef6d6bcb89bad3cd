/*
 * Checks where menu bar buttons and their popups land on a screen of character cells. Buttons are
 * laid out first, and a button's rectangle then goes to the popup layout, which places the popup
 * above the bar at that button. The first test runs the program's own menu through both steps,
 * while the others use hand-made buttons and items to reach the screen's edges. Rectangles read
 * left, top, right, bottom, with right and bottom exclusive.
 */
#include "platform/deviceshell/menu_layout.h"
#include "platform/render/text_cells.h"
#include "tests/deviceshell_models/program_menus.h"

#include <gtest/gtest.h>

#include <string_view>

namespace platform {
namespace {

TEST(MenuLayout, TheLearningPagesBarAt80Cells) {
    const MenuBarTemplate* bar = ProgramMenuBar(106);
    const MenuTemplate* menu = ProgramMenu(106);
    ASSERT_TRUE(bar && menu);
    // The bar template holds caption ids rather than texts, so the texts are passed beside it in
    // button order.
    const std::u16string_view captions[] = {u"File", u"Course", u"Lesson"};
    const std::vector<Rect> rects = LayoutMenuBarButtons(bar->buttons, captions, 80, 23);
    ASSERT_EQ(rects.size(), 3u);

    // Autosized: caption plus a cell each side, side by side from the left.
    const Rect expected[] = {{0, 23, 6, 24}, {6, 23, 14, 24}, {14, 23, 22, 24}};
    for (size_t i = 0; i < 3; ++i)
        EXPECT_EQ(rects[i], expected[i]) << i;

    const MenuState state(*menu);
    for (int32_t i = 0; i < 3; ++i) {
        const MenuPopupState& popup = state.Popup(bar->buttons[i].submenu);
        const MenuPopupLayout layout = LayoutMenuPopup(popup, rects[i], 80, 23);
        // Above the bar, on the screen, at its button, one row per item.
        EXPECT_EQ(layout.frame.bottom, 23) << i;
        EXPECT_GE(layout.frame.top, 0) << i;
        EXPECT_LE(layout.frame.right, 80) << i;
        EXPECT_EQ(layout.frame.left, rects[i].left) << i;
        EXPECT_EQ(layout.items.Height(), static_cast<int>(popup.items.size())) << i;
        // The text starts after the check column, so both together must fit the item area or the
        // end of the text would be lost.
        for (const MenuItemState& item : popup.items)
            EXPECT_LE(MenuLayoutCells::CheckColumn + TextWidthCells(item.text),
                      layout.items.Width())
                << i;
    }
}

TEST(MenuLayout, ButtonsAndPopupsStayOnTheScreen) {
    const MenuBarButtonTemplate buttons[] = {
        {MenuBarButtonValue::NoImage, 1, 4, 0x10, 0, 0, 0},
        {MenuBarButtonValue::NoImage, 2, 4, 0x00, 0, 0, 0}, // fixed width
        {MenuBarButtonValue::NoImage, 3, 4, 0x10, 0, 0, 0},
        {MenuBarButtonValue::NoImage, 4, 4, 0x10, 0, 0, 0},
    };
    const std::u16string_view captions[] = {u"Wide \u65e5", u"Ok", u"Twelve chars"};
    const std::vector<Rect> rects = LayoutMenuBarButtons(buttons, captions, 30, 9);
    ASSERT_EQ(rects.size(), 4u);
    // The last character takes two cells, so the caption is 5 + 2 = 7 wide and the button 9.
    EXPECT_EQ(rects[0], (Rect{0, 9, 9, 10}));
    // Without the 0x10 style the caption does not set the width: this button gets 8 cells, where
    // "Ok" would need 4.
    EXPECT_EQ(rects[1], (Rect{9, 9, 17, 10}));
    EXPECT_EQ(rects[2], (Rect{17, 9, 30, 10})); // cut at the row's end
    EXPECT_EQ(rects[3].Width(), 0);             // nothing left, and no caption either
    EXPECT_EQ(rects[3].Height(), 0);

    MenuPopupState popup;
    // Twelve rows plus a border row above and below make a frame 14 high; the nine-cell text gives
    // 12 columns of items and a frame 14 wide.
    for (int i = 0; i < 12; ++i)
        popup.items.push_back({static_cast<uint32_t>(i + 1), u"Item text", false, false});
    struct Case {
        const char* name;
        Rect button;
        int screenWidth;
        int barRow;
        Rect frame;
        Rect items;
        // No screen row is -1, so a case that omits this field has no row left out.
        int hiddenRow = -1;
    };
    // At button 75 the popup would end at column 89, so it moves left by 9 to 66. With the bar on
    // row 9 it would start at row -5, so the top is cut to 0 and 7 item rows remain.
    const Case cases[] = {
        {"fits", {0, 23, 6, 24}, 80, 23, {0, 9, 14, 23}, {1, 10, 13, 22}},
        {"moved left at the right edge",
         {75, 23, 80, 24},
         80,
         23,
         {66, 9, 80, 23},
         {67, 10, 79, 22}},
        {"cut at the top of a short screen", {0, 9, 6, 10}, 80, 9, {0, 0, 14, 9}, {1, 1, 13, 8}},
        {"cut to a narrow screen", {0, 23, 6, 24}, 10, 23, {0, 9, 10, 23}, {1, 10, 9, 22}},
        {"a row higher where the row above the bar is left out",
         {0, 23, 6, 24},
         80,
         23,
         {0, 8, 14, 22},
         {1, 9, 13, 21},
         22},
        {"in place where a row higher up is left out",
         {0, 23, 6, 24},
         80,
         23,
         {0, 9, 14, 23},
         {1, 10, 13, 22},
         12},
        {"cut at the top of a short screen a row higher",
         {0, 9, 6, 10},
         80,
         9,
         {0, 0, 14, 8},
         {1, 1, 13, 7},
         8},
    };
    for (const Case& c : cases) {
        const MenuPopupLayout layout =
            LayoutMenuPopup(popup, c.button, c.screenWidth, c.barRow, c.hiddenRow);
        EXPECT_EQ(layout.frame, c.frame) << c.name;
        EXPECT_EQ(layout.items, c.items) << c.name;
    }
}

TEST(MenuLayout, PopupsAreAsWideAsTheirTextIsDrawn) {
    // A combining accent rides on its letter, so it adds no cell to the popup.
    const Rect button{0, 23, 6, 24};
    MenuPopupState composed;
    composed.items.push_back({1, u"Caf\u00e9", false, false});
    MenuPopupState decomposed;
    decomposed.items.push_back({1, u"Cafe\u0301", false, false});
    // The decomposed text has five code units against four, so a width counted in units would make
    // its frame a column wider.
    EXPECT_EQ(LayoutMenuPopup(decomposed, button, 80, 23).frame,
              LayoutMenuPopup(composed, button, 80, 23).frame);
}

} // namespace
} // namespace platform
