/*
 * Pins the program's two menu bars and their menus to literal ids, texts and order, so that an
 * accidental change to the resources fails here. The learning page test follows the links the data
 * itself holds: from the bar through its menu id to the menu, then from each button through its
 * submenu index to a popup. The course browser test covers a bar whose single button has no popup
 * items behind it.
 */
#include "tests/deviceshell_models/program_menus.h"

#include <gtest/gtest.h>

#include <map>
#include <string_view>
#include <vector>

namespace platform {
namespace {

// One menu row reduced to what the tests compare; the defaulted equality lets whole lists be
// checked at once, order included.
struct Item {
    uint32_t command; // 0 for a separator
    std::u16string_view text;
    friend bool operator==(const Item&, const Item&) = default;
};

// Separators are reduced to command 0 and no text, so whatever else their template entries hold is
// not compared.
std::vector<Item> Items(const MenuPopupTemplate& popup) {
    std::vector<Item> items;
    for (const MenuItemTemplate& item : popup.items) {
        EXPECT_FALSE(item.checked) << item.command; // marks come from the page, not the menu
        if (item.separator)
            items.push_back({0, u""});
        else
            items.push_back({item.command, item.text});
    }
    return items;
}

TEST(ProgramMenus, LearningPage) {
    const MenuBarTemplate* bar = ProgramMenuBar(106);
    ASSERT_NE(bar, nullptr);
    EXPECT_EQ(bar->menuId, 106u);
    const MenuTemplate* menu = ProgramMenu(bar->menuId);
    ASSERT_NE(menu, nullptr);

    struct Button {
        uint32_t command;
        uint32_t caption;
        std::vector<Item> items;
    };
    const std::vector<Button> expected = {
        {40001,
         40003,
         {{40015, u"New"},
          {0, u""},
          {40022, u"Save"},
          {40023, u"Save As..."},
          {0, u""},
          {40004, u"About"},
          {0, u""},
          {40024, u"Exit"}}},
        {40016,
         40017,
         {{40007, u"Edit Lessons..."}, {0, u""}, {40008, u"A -> B"}, {40009, u"B -> A"}}},
        {40026, 40028, {{40014, u"Add Entries..."}, {40029, u"Reset"}}},
    };
    // These sizes must match before the loop, which indexes all three lists with the same i.
    ASSERT_EQ(bar->buttons.size(), expected.size());
    ASSERT_EQ(menu->popups.size(), expected.size());
    for (size_t i = 0; i < expected.size(); ++i) {
        const MenuBarButtonTemplate& button = bar->buttons[i];
        EXPECT_EQ(button.image, -2) << i;
        EXPECT_EQ(button.command, expected[i].command) << i;
        EXPECT_EQ(button.state, 4) << i;
        // 24 is 0x18, so it includes the 0x10 bit that marks caption-sized buttons in the layout
        // test.
        EXPECT_EQ(button.style, 24) << i;
        EXPECT_EQ(button.captionId, expected[i].caption) << i;
        // The index counts from 0 in the menu's popups, so button and popup order must agree.
        EXPECT_EQ(button.submenu, i) << i;
        EXPECT_EQ(Items(menu->popups[button.submenu]), expected[i].items) << i;
    }

    // Each command of the page's menu table stands in the menu exactly once.
    std::map<uint32_t, int> seen;
    // Counting into a map catches a missing, an extra and a repeated command in one comparison.
    // The buttons' own commands, such as 40001, are not popup items and stay out of the count.
    for (const MenuPopupTemplate& popup : menu->popups)
        for (const MenuItemTemplate& item : popup.items)
            if (!item.separator)
                ++seen[item.command];
    const std::map<uint32_t, int> once = {{40004, 1}, {40007, 1}, {40008, 1}, {40009, 1},
                                          {40014, 1}, {40015, 1}, {40022, 1}, {40023, 1},
                                          {40024, 1}, {40029, 1}};
    EXPECT_EQ(seen, once);
}

TEST(ProgramMenus, CourseBrowser) {
    const MenuBarTemplate* bar = ProgramMenuBar(107);
    ASSERT_NE(bar, nullptr);
    EXPECT_EQ(bar->menuId, 107u);
    ASSERT_EQ(bar->buttons.size(), 1u);
    const MenuBarButtonTemplate& button = bar->buttons[0];
    EXPECT_EQ(button.image, -2);
    EXPECT_EQ(button.command, 40015u);
    EXPECT_EQ(button.state, 4);
    EXPECT_EQ(button.style, 0x10);
    EXPECT_EQ(button.captionId, 40018u);
    EXPECT_EQ(button.reserved, 0);
    // The menu has one popup, at index 0, so this value points to none of them.
    EXPECT_EQ(button.submenu, 65535);

    const MenuTemplate* menu = ProgramMenu(107);
    ASSERT_NE(menu, nullptr);
    ASSERT_EQ(menu->popups.size(), 1u);
    EXPECT_EQ(menu->popups[0].text, u"New");
    // The entry repeats the button's own command, which is also that of New on the learning page.
    EXPECT_EQ(menu->popups[0].command, 40015u);
    EXPECT_TRUE(menu->popups[0].items.empty());

    // The module lists exactly the two menus and the two bars.
    EXPECT_EQ(ProgramMenus().size(), 2u);
    EXPECT_EQ(ProgramMenuBars().size(), 2u);
}

} // namespace
} // namespace platform
