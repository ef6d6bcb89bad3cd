#pragma once
// A live menu made from a menu template: its own copy of the popups and items, whose check
// marks change while the program runs. The bar's "get menu" message answers with it.

#include "platform/deviceshell/menu_template.h"

#include <cstdint>
#include <string>
#include <vector>

namespace platform {

namespace MenuCheck {
constexpr uint32_t Unchecked = 0;
constexpr uint32_t Checked = 8;
constexpr int32_t NoItem = -1; // CheckItem's answer when no item has the command
} // namespace MenuCheck

struct MenuItemState {
    uint32_t command = 0;
    std::u16string text;
    bool separator = false;
    bool checked = false;
};

// A top-level entry: its own text and command (a plain item uses both; a popup shows its
// items), and the popup's items.
struct MenuPopupState {
    MenuItemState entry;
    std::vector<MenuItemState> items; // empty for a plain top-level item
};

class MenuState {
public:
    MenuState() = default;
    explicit MenuState(const MenuTemplate& menu);

    int32_t PopupCount() const { return static_cast<int32_t>(popups_.size()); }
    // The popup at index; an empty one outside the menu.
    const MenuPopupState& Popup(int32_t index) const;

    // The first item with the command, searched in menu order through the top level and the
    // popups; separators are never found. Null when there is none.
    const MenuItemState* FindItem(uint32_t command) const;

    // Sets (flags with MenuCheck::Checked) or clears (without it) the check mark of the item
    // with the command. Returns the previous state, MenuCheck::Checked or Unchecked, or
    // MenuCheck::NoItem when no item has that command.
    int32_t CheckItem(uint32_t command, uint32_t flags);

private:
    MenuItemState* Find(uint32_t command);

    std::vector<MenuPopupState> popups_;
};

} // namespace platform
