#include "platform/deviceshell/menu_state.h"
#include "resources/menu_ids.h"
#include "tests/deviceshell_models/program_menus.h"

#include <gtest/gtest.h>

namespace platform {
namespace {

TEST(MenuState, CheckMarksByCommand) {
    const MenuTemplate* menu = ProgramMenu(MenuId::LearningPage);
    ASSERT_NE(menu, nullptr);
    MenuState state(*menu);

    struct Case {
        uint32_t command;
        uint32_t flags;
        int32_t previous;
        bool checkedAfter;
    };
    // Applied in order: each answer is the state the one before left.
    const Case cases[] = {
        {CommandId::AToB, MenuCheck::Checked, MenuCheck::Unchecked, true},
        {CommandId::AToB, MenuCheck::Checked, MenuCheck::Checked, true},
        {CommandId::BToA, MenuCheck::Unchecked, MenuCheck::Unchecked, false},
        {CommandId::AToB, MenuCheck::Unchecked, MenuCheck::Checked, false},
        {CommandId::BToA, MenuCheck::Checked, MenuCheck::Unchecked, true},
        {CommandId::Exit, MenuCheck::Checked | 0x1000, MenuCheck::Unchecked,
         true}, // other bits ignored
    };
    for (const Case& c : cases) {
        EXPECT_EQ(state.CheckItem(c.command, c.flags), c.previous) << c.command;
        ASSERT_NE(state.FindItem(c.command), nullptr);
        EXPECT_EQ(state.FindItem(c.command)->checked, c.checkedAfter) << c.command;
    }
    // Only the items named were touched.
    EXPECT_FALSE(state.FindItem(CommandId::AToB)->checked);
    EXPECT_FALSE(state.FindItem(CommandId::New)->checked);

    // Ids of no item: unknown ones, the separators' 0, and the bar's own button commands.
    for (uint32_t command : {uint32_t{12345}, uint32_t{0}, uint32_t{MenuButtonId::File},
                             uint32_t{MenuButtonId::Course}, uint32_t{MenuButtonId::Lesson}}) {
        EXPECT_EQ(state.CheckItem(command, MenuCheck::Checked), MenuCheck::NoItem) << command;
        EXPECT_EQ(state.FindItem(command), nullptr) << command;
    }
}

TEST(MenuState, ItemsCopiedFromTheTemplate) {
    const MenuItemTemplate items[] = {
        {7, u"Seven", false, true},
        {0, u"", true, false},
        {7, u"Again", false, false},
    };
    const MenuPopupTemplate popups[] = {{u"Plain", 5, {}}, {u"Popup", 0, items}};
    MenuState state(MenuTemplate{popups});

    ASSERT_EQ(state.PopupCount(), 2);
    EXPECT_EQ(state.Popup(1).items.size(), 3u);
    EXPECT_EQ(state.Popup(2).items.size(), 0u); // outside the menu: an empty popup
    EXPECT_EQ(state.Popup(-1).entry.command, 0u);
    // The first item with a command wins, and it starts with the template's mark.
    EXPECT_EQ(state.FindItem(7)->text, u"Seven");
    EXPECT_EQ(state.CheckItem(7, MenuCheck::Unchecked), MenuCheck::Checked);
    // A plain top-level entry is an item of its own.
    EXPECT_EQ(state.CheckItem(5, MenuCheck::Checked), MenuCheck::Unchecked);
    EXPECT_TRUE(state.Popup(0).entry.checked);
}

} // namespace
} // namespace platform
