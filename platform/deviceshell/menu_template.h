#pragma once
// Menus and menu-bar records as a module holds them: plain constant data that the program
// defines and the shell reads when it builds a menu bar.

#include <cstdint>
#include <span>
#include <string_view>

namespace platform {

// One entry of a popup: a command with its text, or a separator line.
struct MenuItemTemplate {
    uint32_t command = 0;
    std::u16string_view text;
    bool separator = false;
    bool checked = false; // the check mark the item starts with
};

// One entry of a menu's top level: a popup when it has items, else a plain item that sends
// its command.
struct MenuPopupTemplate {
    std::u16string_view text;
    uint32_t command = 0;
    std::span<const MenuItemTemplate> items;
};

struct MenuTemplate {
    std::span<const MenuPopupTemplate> popups;
};

namespace MenuBarButtonValue {
constexpr int32_t NoImage = -2;
constexpr uint8_t StateEnabled = 4;
constexpr uint8_t StyleDropDown = 0x08;
constexpr uint8_t StyleAutoSize = 0x10;
constexpr uint16_t NoSubmenu = 65535;
} // namespace MenuBarButtonValue

// One button of a menu-bar record, its fields in the record's order.
struct MenuBarButtonTemplate {
    int32_t image = MenuBarButtonValue::NoImage;
    uint32_t command = 0;
    uint8_t state = MenuBarButtonValue::StateEnabled;
    uint8_t style = 0;
    uint32_t captionId = 0; // a string of the module's string table
    uint16_t reserved = 0;
    uint16_t submenu = MenuBarButtonValue::NoSubmenu; // index of a popup of the bar's menu

    bool Enabled() const { return (state & MenuBarButtonValue::StateEnabled) != 0; }
};

// A menu-bar record: the menu whose popups the buttons open, then the buttons (their count is
// the span's size).
struct MenuBarTemplate {
    uint32_t menuId = 0;
    std::span<const MenuBarButtonTemplate> buttons;
};

} // namespace platform
