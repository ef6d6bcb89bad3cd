#pragma once
// A menu bar on a terminal: its buttons, its live menu, and the way the keyboard and taps move
// through it. F10 makes the bar active with its first button highlighted; Left and Right move
// between buttons; Down or Enter opens the highlighted button's popup (Up opens it at its last
// item), or sends the command of a button without one; Up and Down move in a popup, passing
// over separators; Enter chooses; Esc closes the popup, then the bar. A choice is returned as
// the command to send; the bar is closed by then.

#include "platform/base/handle.h"
#include "platform/deviceshell/menu_layout.h"
#include "platform/deviceshell/menu_state.h"
#include "platform/deviceshell/menu_template.h"

#include <cstdint>
#include <span>
#include <string_view>
#include <vector>

namespace platform {

enum class MenuKey : uint8_t {
    Open, // F10: opens the bar, or closes it when it is open
    Left,
    Right,
    Up,
    Down,
    Enter,
    Escape,
};

enum class MenuAction : uint8_t {
    Ignored, // not the bar's input: the bar is closed and stays so
    Handled, // taken: the bar's look may have changed
    Command, // a command was chosen: send MenuResult::command; the bar is closed
};

struct MenuResult {
    MenuAction action = MenuAction::Ignored;
    uint32_t command = 0;
    friend bool operator==(const MenuResult&, const MenuResult&) = default;
};

class MenuBarState {
public:
    // An empty bar: no buttons, no menu.
    MenuBarState() = default;
    // The bar of a record; menu is the record's menu (null when the module has none).
    MenuBarState(const MenuBarTemplate& bar, const MenuTemplate* menu);

    MenuState& Menu() { return menu_; }
    const MenuState& Menu() const { return menu_; }
    int32_t ButtonCount() const { return static_cast<int32_t>(buttons_.size()); }
    // The button at index; a disabled one without a command outside the bar.
    const MenuBarButtonTemplate& Button(int32_t index) const;
    // The popup index a button opens, or -1 when it sends its command instead.
    int32_t PopupOf(int32_t button) const;

    // --- Where it stands: captions are the buttons' resolved texts, in button order.
    void Arrange(std::span<const std::u16string_view> captions, int screenWidth, int barRow);
    int BarRow() const { return barRow_; }
    Rect ButtonRect(int32_t button) const;
    // The screen row the front end does not show just now, -1 when every row shows.
    void SetHiddenRow(int row) { hiddenRow_ = row; }
    // The open popup's place; an empty layout when none is open.
    MenuPopupLayout PopupLayout() const;

    // --- Navigation
    bool Active() const { return mode_ != Mode::Closed; }
    bool PopupOpen() const { return mode_ == Mode::Popup; }
    int32_t HotButton() const { return mode_ == Mode::Closed ? -1 : hot_; }
    // The open popup's highlighted item, or -1.
    int32_t HotItem() const { return mode_ == Mode::Popup ? item_ : -1; }
    void Close();

    MenuResult Key(MenuKey key);
    // A tap at a screen cell: on a button it opens the button's popup (or sends its command,
    // or closes the popup it already shows); on an item of the open popup it chooses it; on a
    // separator or the popup's frame it does nothing; anywhere else it closes an active bar.
    MenuResult Tap(Point cell);

private:
    enum class Mode : uint8_t { Closed, Bar, Popup };

    MenuResult Activate(int32_t button, bool atEnd);
    int32_t NextButton(int32_t from, int step) const;
    int32_t NextItem(int32_t from, int step) const;
    const std::vector<MenuItemState>& OpenItems() const;

    std::vector<MenuBarButtonTemplate> buttons_;
    MenuState menu_;
    std::vector<Rect> buttonRects_;
    int screenWidth_ = 0;
    int barRow_ = 0;
    int hiddenRow_ = -1;
    Mode mode_ = Mode::Closed;
    int32_t hot_ = -1;
    int32_t item_ = -1;
};

} // namespace platform
