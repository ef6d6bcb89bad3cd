/*
 * Keeps a menu bar's navigation as a small state machine: closed, a button highlighted, or a popup
 * open. Key and Tap both go through Activate to open a popup or pick a button's command, and the
 * result tells the caller whether the input was taken and which command to send. hot_ and item_
 * are indices that go with the mode, and Close resets them together with it. Arrange has to run
 * before a tap can hit a button, and again when the bar's row or captions change.
 */
#include "platform/deviceshell/menu_bar_state.h"

namespace platform {

namespace {

constexpr MenuResult IgnoredResult{MenuAction::Ignored, 0};
constexpr MenuResult HandledResult{MenuAction::Handled, 0};

MenuResult Send(uint32_t command) {
    return {MenuAction::Command, command};
}

// Right and bottom are exclusive, so neighbouring rectangles share no cell and an empty one holds
// none.
bool Holds(const Rect& rect, Point cell) {
    return cell.x >= rect.left && cell.x < rect.right && cell.y >= rect.top && cell.y < rect.bottom;
}

} // namespace

MenuBarState::MenuBarState(const MenuBarTemplate& bar, const MenuTemplate* menu)
    : buttons_(bar.buttons.begin(), bar.buttons.end()) {
    if (menu != nullptr)
        menu_ = MenuState(*menu);
}

const MenuBarButtonTemplate& MenuBarState::Button(int32_t index) const {
    // Static, so the returned reference outlives the call.
    static const MenuBarButtonTemplate NoButton{MenuBarButtonValue::NoImage,  0, 0, 0, 0, 0,
                                                MenuBarButtonValue::NoSubmenu};
    if (index < 0 || index >= ButtonCount())
        return NoButton;
    return buttons_[index];
}

int32_t MenuBarState::PopupOf(int32_t button) const {
    if (button < 0 || button >= ButtonCount())
        return -1;
    const uint16_t submenu = buttons_[button].submenu;
    if (submenu == MenuBarButtonValue::NoSubmenu || submenu >= menu_.PopupCount())
        return -1;
    // A top-level plain item has nothing to show: the button sends its own command.
    return menu_.Popup(submenu).items.empty() ? -1 : submenu;
}

void MenuBarState::Arrange(std::span<const std::u16string_view> captions, int screenWidth,
                           int barRow) {
    screenWidth_ = screenWidth;
    barRow_ = barRow;
    buttonRects_ = LayoutMenuBarButtons(buttons_, captions, screenWidth, barRow);
}

Rect MenuBarState::ButtonRect(int32_t button) const {
    if (button < 0 || button >= static_cast<int32_t>(buttonRects_.size()))
        return {};
    return buttonRects_[button];
}

MenuPopupLayout MenuBarState::PopupLayout() const {
    if (mode_ != Mode::Popup)
        return {};
    return LayoutMenuPopup(menu_.Popup(PopupOf(hot_)), ButtonRect(hot_), screenWidth_, barRow_,
                           hiddenRow_);
}

void MenuBarState::Close() {
    // The button rectangles and the menu's check marks are kept for the next opening.
    mode_ = Mode::Closed;
    hot_ = -1;
    item_ = -1;
}

// Needs a highlighted button that has a popup; Activate makes sure of that before it sets the
// popup mode.
const std::vector<MenuItemState>& MenuBarState::OpenItems() const {
    return menu_.Popup(PopupOf(hot_)).items;
}

int32_t MenuBarState::NextButton(int32_t from, int step) const {
    const int32_t count = ButtonCount();
    // The search takes up to count steps and so ends on from itself: a lone enabled button is
    // found again. The remainder keeps its sign in C++, so count is added before the second one:
    // from 0 with step -1 and 3 buttons, -1 % 3 is -1, and adding 3 gives 2. A bar without buttons
    // skips the loop, and a division by zero with it.
    for (int32_t i = 1; i <= count; ++i) {
        const int32_t index = ((from + step * i) % count + count) % count;
        if (buttons_[index].Enabled())
            return index;
    }
    return -1;
}

int32_t MenuBarState::NextItem(int32_t from, int step) const {
    const std::vector<MenuItemState>& items = OpenItems();
    const int32_t count = static_cast<int32_t>(items.size());
    for (int32_t i = 1; i <= count; ++i) {
        const int32_t index = ((from + step * i) % count + count) % count;
        if (!items[index].separator)
            return index;
    }
    return -1;
}

MenuResult MenuBarState::Activate(int32_t button, bool atEnd) {
    hot_ = button;
    if (PopupOf(button) < 0) {
        const uint32_t command = buttons_[button].command;
        Close();
        return Send(command);
    }
    mode_ = Mode::Popup;
    // Stepping from just outside the list lands on the first or last selectable item.
    const int32_t count = static_cast<int32_t>(OpenItems().size());
    item_ = atEnd ? NextItem(count, -1) : NextItem(-1, 1);
    return HandledResult;
}

MenuResult MenuBarState::Key(MenuKey key) {
    switch (mode_) {
    case Mode::Closed:
        if (key != MenuKey::Open)
            return IgnoredResult;
        hot_ = NextButton(-1, 1);
        if (hot_ < 0)
            return IgnoredResult;
        mode_ = Mode::Bar;
        return HandledResult;
    case Mode::Bar:
        switch (key) {
        case MenuKey::Left:
        case MenuKey::Right:
            hot_ = NextButton(hot_, key == MenuKey::Left ? -1 : 1);
            return HandledResult;
        case MenuKey::Down:
        case MenuKey::Enter:
            return Activate(hot_, false);
        case MenuKey::Up:
            return Activate(hot_, true);
        case MenuKey::Open:
        case MenuKey::Escape:
            Close();
            return HandledResult;
        }
        break;
    case Mode::Popup:
        switch (key) {
        case MenuKey::Up:
        case MenuKey::Down:
            // item_ is -1 when the popup holds nothing but separators; it then stays open without
            // a highlight.
            if (item_ >= 0)
                item_ = NextItem(item_, key == MenuKey::Up ? -1 : 1);
            return HandledResult;
        case MenuKey::Left:
        case MenuKey::Right: {
            const int32_t next = NextButton(hot_, key == MenuKey::Left ? -1 : 1);
            // Moving onto a button without a popup only highlights it.
            if (PopupOf(next) < 0) {
                mode_ = Mode::Bar;
                hot_ = next;
                item_ = -1;
                return HandledResult;
            }
            // When no other button is enabled this is the same popup again, with the highlight
            // back on its first selectable item.
            return Activate(next, false);
        }
        case MenuKey::Enter: {
            if (item_ < 0)
                return HandledResult;
            // Read before Close, which resets the hot_ and item_ used here.
            const uint32_t command = OpenItems()[item_].command;
            Close();
            return Send(command);
        }
        case MenuKey::Escape:
            mode_ = Mode::Bar;
            item_ = -1;
            return HandledResult;
        case MenuKey::Open:
            Close();
            return HandledResult;
        }
        break;
    }
    return IgnoredResult;
}

MenuResult MenuBarState::Tap(Point cell) {
    if (mode_ == Mode::Popup) {
        const MenuPopupLayout layout = PopupLayout();
        if (Holds(layout.frame, cell)) {
            if (!Holds(layout.items, cell))
                return HandledResult;
            // Items take one row each from the top of the list: with the list at row 5, a tap on
            // row 7 gives index 2.
            const int32_t index = cell.y - layout.items.top;
            const std::vector<MenuItemState>& items = OpenItems();
            if (index >= static_cast<int32_t>(items.size()) || items[index].separator)
                return HandledResult;
            const uint32_t command = items[index].command;
            Close();
            return Send(command);
        }
    }
    for (int32_t i = 0; i < ButtonCount(); ++i) {
        // A disabled button counts as a place beside the bar: the tap closes an active bar and is
        // ignored by a closed one.
        if (!Holds(ButtonRect(i), cell) || !buttons_[i].Enabled())
            continue;
        if (mode_ == Mode::Popup && hot_ == i) {
            Close();
            return HandledResult;
        }
        return Activate(i, false);
    }
    if (mode_ == Mode::Closed)
        return IgnoredResult;
    Close();
    return HandledResult;
}

} // namespace platform
