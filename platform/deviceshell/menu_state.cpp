/*
 * Copies a constant menu template into strings and flags of its own, then answers lookups and
 * check-mark changes by command. The const lookup and the check change both go through Find, so
 * they agree on which entry a command means.
 */
#include "platform/deviceshell/menu_state.h"

namespace platform {

MenuState::MenuState(const MenuTemplate& menu) {
    popups_.reserve(menu.popups.size());
    for (const MenuPopupTemplate& popup : menu.popups) {
        MenuPopupState state;
        state.entry = {popup.command, std::u16string(popup.text), false, false};
        state.items.reserve(popup.items.size());
        for (const MenuItemTemplate& item : popup.items)
            state.items.push_back(
                {item.command, std::u16string(item.text), item.separator, item.checked});
        popups_.push_back(std::move(state));
    }
}

const MenuPopupState& MenuState::Popup(int32_t index) const {
    // Static, so the reference returned for an index outside the menu stays valid after the call.
    static const MenuPopupState NoPopup;
    if (index < 0 || index >= PopupCount())
        return NoPopup;
    return popups_[index];
}

MenuItemState* MenuState::Find(uint32_t command) {
    for (MenuPopupState& popup : popups_) {
        // A top-level entry can match by its own command when it has no items; otherwise its items
        // are searched and the entry itself is passed over.
        if (popup.items.empty()) {
            if (popup.entry.command == command)
                return &popup.entry;
            continue;
        }
        for (MenuItemState& item : popup.items)
            if (!item.separator && item.command == command)
                return &item;
    }
    return nullptr;
}

const MenuItemState* MenuState::FindItem(uint32_t command) const {
    return const_cast<MenuState*>(this)->Find(command);
}

int32_t MenuState::CheckItem(uint32_t command, uint32_t flags) {
    MenuItemState* item = Find(command);
    if (item == nullptr)
        return MenuCheck::NoItem;
    const int32_t previous = item->checked ? MenuCheck::Checked : MenuCheck::Unchecked;
    // Other bits in flags are ignored: 8 sets the mark, 0 clears it.
    item->checked = (flags & MenuCheck::Checked) != 0;
    return previous;
}

} // namespace platform
