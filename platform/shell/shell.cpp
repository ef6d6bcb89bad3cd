/*
 * Ties menu bars, the done button and one-key button shortcuts to the active top-level window.
 * SyncBars picks the bar of that window, and the menu and tap code works through shownBar_, so it
 * has to run whenever bars or activation change. Input enters at TakeInput, where true means the
 * event is used up; commands are posted rather than sent. After input changes a menu's state,
 * MenuChanged brings the popup window into line. Shortcut letters are worked out afresh from the
 * window tree for both key presses and underlining, so the two agree.
 */
#include "platform/shell/shell.h"

#include "platform/controls/control_styles.h"
#include "platform/core/builtin_classes.h"
#include "platform/core/focus.h"
#include "platform/core/input_routing.h"
#include "platform/core/message_loop.h"
#include "platform/core/paint.h"
#include "platform/core/window_internal.h"
#include "platform/core/windows.h"
#include "platform/dialogs/dialog_template.h"
#include "platform/render/char_width.h"
#include "platform/render/geometry.h"
#include "platform/shell/button_letters.h"
#include "platform/shell/cell_rects.h"
#include "platform/shell/menu_bar_window.h"
#include "platform/shell/navigation_bar.h"

#include <algorithm>

namespace platform {

void InstallShell(WindowSystem& system) {
    // system.shell is set once the constructor has finished, so Shell::Current() does not return
    // this shell while it is being built.
    system.shell = std::make_unique<Shell>(system);
}

Shell::Shell(WindowSystem& system) : system_(system) {
    RegisterMenuBarClasses(system);
    SubclassNavigationBar(system.NavigationBar());
}

Shell::~Shell() = default;

Shell* Shell::Current() {
    WindowSystem* system = WindowSystem::Current();
    // Null both without a window system and when the installed shell is of another type, so
    // callers must test it.
    return system ? dynamic_cast<Shell*>(system->shell.get()) : nullptr;
}

void Shell::SetDoneButton(Hwnd topLevel, bool show) {
    auto at = std::find(doneButtons_.begin(), doneButtons_.end(), topLevel);
    if (show && at == doneButtons_.end())
        doneButtons_.push_back(topLevel);
    else if (!show && at != doneButtons_.end())
        doneButtons_.erase(at);
    InvalidateRect(system_.NavigationBar(), nullptr, true);
    if (shownBar_)
        InvalidateRect(shownBar_, nullptr, true); // the legend names F2
}

bool Shell::HasDoneButton(Hwnd topLevel) const {
    return topLevel &&
           std::find(doneButtons_.begin(), doneButtons_.end(), topLevel) != doneButtons_.end();
}

bool Shell::PressDoneButton() {
    const Hwnd active = GetActiveWindow();
    // False tells TakeInput's caller that F2 was not used, as when the window has no button or is
    // disabled.
    if (!HasDoneButton(active) || !IsWindowEnabled(active))
        return false;
    // Posted: the tap or key arrives inside the loop, never inside a procedure.
    return PostMessage(active, Msg::Command, MakeWParam(1, 0), 0);
}

void Shell::AddBar(Hwnd bar) {
    bars_.push_back(bar);
    SyncBars();
}

void Shell::RemoveBar(Hwnd bar) {
    bars_.erase(std::remove(bars_.begin(), bars_.end(), bar), bars_.end());
    if (shownBar_ == bar) {
        // Cleared at once so that later input cannot reach a bar that is going away; the popup is
        // hidden and kept for the next bar.
        shownBar_ = nullptr;
        if (IsWindow(popup_))
            ShowWindow(popup_, ShowCommand::Hide);
    }
}

Hwnd Shell::BarOfMenu(Hmenu menu) const {
    // A menu handle here is the address of the Menu inside the bar's state, so the owner is found
    // by comparing addresses.
    for (Hwnd bar : bars_)
        if (MenuBarData* data = FindMenuBarData(bar);
            data && reinterpret_cast<Hmenu>(&data->state.Menu()) == menu)
            return bar;
    return nullptr;
}

void Shell::MenuChanged(Hwnd bar) {
    MenuBarData* data = FindMenuBarData(bar);
    if (!data)
        return;
    InvalidateRect(bar, nullptr, true);
    // A menu open on a bar that is not shown gets no popup, since the one popup window belongs to
    // the shown bar.
    if (!data->state.PopupOpen() || bar != shownBar_) {
        if (IsWindow(popup_))
            ShowWindow(popup_, ShowCommand::Hide);
        return;
    }
    const Rect pixels = CellsToPixels(data->state.PopupLayout().frame);
    // Created on first use, or again if the window has been destroyed; otherwise the same window
    // is moved.
    if (!IsWindow(popup_))
        popup_ = CreateWindowEx(ExStyle::Topmost | ExStyle::NoActivate, MenuPopupClassName, u"",
                                Style::Popup, pixels.left, pixels.top, pixels.Width(),
                                pixels.Height(), nullptr, nullptr, nullptr, nullptr);
    if (!popup_)
        return;
    SetWindowLong(popup_, WindowLong::UserData, reinterpret_cast<LParam>(bar));
    SetWindowPos(popup_, InsertAtTop, pixels.left, pixels.top, pixels.Width(), pixels.Height(),
                 PositionFlag::NoActivate);
    InvalidateRect(popup_, nullptr, true);
    ShowWindow(popup_, ShowCommand::Show);
}

void Shell::SyncBars() {
    // A nested call returns at once, so the outer pass keeps a consistent choice of bar while it
    // shows and hides windows.
    if (syncing_)
        return;
    syncing_ = true;
    // Forget what has gone.
    std::erase_if(doneButtons_, [](Hwnd w) { return !IsWindow(w); });
    std::erase_if(bars_, [](Hwnd w) { return !IsWindow(w); });
    const Hwnd active = GetActiveWindow();
    if (active)
        panel_.WindowActivated(active);

    Hwnd want = nullptr;
    // No break: if several bars belong to the active window, the last one added wins.
    for (Hwnd bar : bars_) {
        const MenuBarData* data = FindMenuBarData(bar);
        if (data && active && GetTopLevelWindow(data->parent) == active)
            want = bar;
    }
    if (want != shownBar_) {
        // Close the old menu while shownBar_ still names its bar; otherwise it would still be open
        // when that bar is shown again.
        if (MenuBarData* old = FindMenuBarData(shownBar_))
            old->state.Close();
        if (IsWindow(popup_))
            ShowWindow(popup_, ShowCommand::Hide);
        shownBar_ = want;
    }
    for (Hwnd bar : bars_) {
        const bool show = bar == want;
        if (IsWindowVisible(bar) != show)
            ShowWindow(bar, show ? ShowCommand::Show : ShowCommand::Hide);
    }
    if (shownBar_)
        InvalidateRect(shownBar_, nullptr, true);
    syncing_ = false;
}

void Shell::TopLevelChanged() {
    SyncBars();
}

bool Shell::MenuKey(const InputEvent& event) {
    MenuBarData* data = FindMenuBarData(shownBar_);
    if (!data)
        return false;
    const bool plain = (event.modifiers & (ModCtrl | ModAlt)) == 0;
    if (!data->state.Active()) {
        // A closed menu takes F10 without Ctrl or Alt and nothing else, and not on a bar without
        // buttons.
        if (event.key != Key::F10 || !plain || data->state.ButtonCount() == 0)
            return false;
        data->state.Key(platform::MenuKey::Open);
        MenuChanged(shownBar_);
        return true;
    }
    platform::MenuKey key;
    // Modifiers are not looked at once the menu is active: Ctrl+Left acts as Left.
    switch (event.key) {
    case Key::F10:
        key = platform::MenuKey::Open;
        break;
    case Key::Left:
        key = platform::MenuKey::Left;
        break;
    case Key::Right:
        key = platform::MenuKey::Right;
        break;
    case Key::Up:
        key = platform::MenuKey::Up;
        break;
    case Key::Down:
        key = platform::MenuKey::Down;
        break;
    case Key::Enter:
        key = platform::MenuKey::Enter;
        break;
    case Key::Escape:
        key = platform::MenuKey::Escape;
        break;
    default:
        // Any other key closes the menu and is not used for anything else.
        data->state.Close();
        MenuChanged(shownBar_);
        return true;
    }
    const MenuResult result = data->state.Key(key);
    const Hwnd bar = shownBar_;
    if (result.action == MenuAction::Command)
        PostMessage(data->parent, Msg::Command,
                    MakeWParam(static_cast<uint16_t>(result.command), 0), 0);
    MenuChanged(bar);
    return true;
}

std::vector<Shell::Shortcut> Shell::Shortcuts(Hwnd topLevel) const {
    std::vector<Shortcut> found;
    const ClassRecord* buttonClass = system_.FindClass(ControlClass::Button);
    // Depth first in child order: the tab order of a dialog's items.
    auto visit = [&](auto&& self, Hwnd window) -> void {
        const WindowRecord* record = system_.Find(window);
        // A hidden window ends the descent, so buttons inside it take no letters from visible
        // ones.
        if (!record || !(record->style & Style::Visible))
            return;
        if (buttonClass && &system_.ClassOf(*record) == buttonClass) {
            const uint32_t type = record->style & ButtonStyle::TypeMask;
            // Disabled buttons are listed too, so letters do not move when a button is enabled or
            // disabled.
            if (type == ButtonStyle::PushButton || type == ButtonStyle::DefaultPushButton)
                found.push_back(Shortcut{window, record->text, -1});
        }
        for (Hwnd child : record->children)
            self(self, child);
    };
    if (topLevel)
        visit(visit, topLevel);
    std::vector<std::u16string> captions;
    for (const Shortcut& s : found)
        captions.push_back(s.caption);
    const std::vector<int> letters = ChooseShortcutLetters(captions);
    for (size_t i = 0; i < found.size(); ++i)
        found[i].letter = letters[i];
    return found;
}

namespace {

// The focus takes typed characters itself: an edit box, or a control that asks for them.
bool FocusTakesCharacters(WindowSystem& system) {
    const Hwnd focus = GetFocus();
    const WindowRecord* record = system.Find(focus);
    if (!record)
        return false;
    if (system.ClassOf(*record).name == ControlClass::Edit)
        return true;
    const LResult code = SendMessage(focus, Msg::GetDialogCode, 0, 0);
    return (code & (DialogCode::WantChars | DialogCode::WantAllKeys)) != 0;
}

} // namespace

bool Shell::ShortcutKey(const InputEvent& event) {
    if (event.key != Key::Char || (event.modifiers & (ModCtrl | ModAlt)) != 0)
        return false;
    const char16_t key = platform::ShortcutKey(event.ch);
    const Hwnd active = GetActiveWindow();
    // Typing must win over shortcuts: without the focus test, letters meant for an edit box would
    // press buttons.
    if (key == 0 || !active || !IsWindowEnabled(active) || FocusTakesCharacters(system_))
        return false;
    for (const Shortcut& s : Shortcuts(active)) {
        if (s.letter < 0 || platform::ShortcutKey(s.caption[s.letter]) != key)
            continue;
        if (IsWindowEnabled(s.button))
            PostMessage(s.button, ButtonMsg::Click, 0, 0);
        // A disabled button's letter is still used up, though nothing is clicked.
        return true;
    }
    return false;
}

bool Shell::TakeInput(const InputEvent& event) {
    switch (event.kind) {
    case InputEvent::Kind::Key:
        // The menu comes first because an active one uses up every key, F2 and letters included;
        // letters come last.
        if (MenuKey(event))
            return true;
        if (event.key == Key::F2 && (event.modifiers & (ModCtrl | ModAlt)) == 0)
            return PressDoneButton();
        return ShortcutKey(event);
    case InputEvent::Kind::Click: {
        MenuBarData* data = FindMenuBarData(shownBar_);
        if (!data)
            return false;
        const Point cell{event.x, event.y};
        const WindowRecord* bar = system_.Find(shownBar_);
        const bool onBar = bar && internal::ScreenCells(system_, *bar).Contains(cell);
        // With a menu active, a tap anywhere goes to it; otherwise a tap outside the bar is left
        // to the caller.
        if (!data->state.Active() && !onBar)
            return false;
        const MenuResult result = data->state.Tap(cell);
        const Hwnd shown = shownBar_;
        if (result.action == MenuAction::Command)
            PostMessage(data->parent, Msg::Command,
                        MakeWParam(static_cast<uint16_t>(result.command), 0), 0);
        MenuChanged(shown);
        return true;
    }
    default:
        return false;
    }
}

void Shell::MarkLetters(CellGrid& grid) {
    const Hwnd active = GetActiveWindow();
    if (!active)
        return;
    for (const Shortcut& s : Shortcuts(active)) {
        const WindowRecord* record = system_.Find(s.button);
        if (s.letter < 0 || !record || !internal::VisibleChain(system_, *record))
            continue;
        const Rect cells = internal::ScreenCells(system_, *record);
        // A height of 3 at top 5 gives row 6; an even height takes the upper of the two middle
        // rows.
        const int row = cells.top + (cells.Height() - 1) / 2;
        if (row < 0 || row >= grid.Height())
            continue;
        // Find the caption where the button drew it on its middle row.
        const int left = std::max(0, cells.left);
        const int right = std::min(grid.Width(), cells.right);
        // Each start column is tried until the whole caption matches, because the text's offset
        // within the button is not known here.
        for (int x = left; x < right; ++x) {
            int at = x;
            size_t i = 0;
            int mark = -1;
            for (; i < s.caption.size() && at < right; ++i) {
                if (grid.At(at, row).ch != static_cast<char32_t>(s.caption[i]))
                    break;
                if (static_cast<int>(i) == s.letter)
                    mark = at;
                // A two-cell character moves two columns on; at least one keeps the scan moving
                // for zero-width characters.
                at += std::max(1, CharWidth(s.caption[i]));
            }
            // A partial match, or a caption cut off by the button's or the grid's edge, gets no
            // mark from this column.
            if (i != s.caption.size() || mark < 0)
                continue;
            // Another window covers the letter, so underlining would mark that window's text.
            if (internal::WindowAtCell(system_, Point{mark, row}) != s.button)
                break;
            Cell cell = grid.At(mark, row);
            cell.attrs |= AttrUnderline;
            grid.Set(mark, row, cell);
            break;
        }
    }
}

// Has to run after the windows are drawn, since MarkLetters finds captions by reading the grid.
void Shell::Decorate(CellGrid& grid) {
    MarkLetters(grid);
}

} // namespace platform
