/*
 * Keeps what the shell knows about each top-level window (done button, note, legend words, help
 * topic) and decides which menu bar shows. The facts are stored by window handle and may outlast
 * their window until SyncBars clears them, so the getters for texts check IsWindow first. SyncBars
 * picks the bar whose parent belongs to the active window. TakeInput and MenuKey pass clicks and
 * keys to that bar's menu state, post the chosen command to the parent, and then call MenuChanged,
 * which brings the single shared popup window in line with the state.
 */
#include "platform/deviceshell/shell.h"

#include "platform/core/focus.h"
#include "platform/core/input_routing.h"
#include "platform/core/message_loop.h"
#include "platform/core/paint.h"
#include "platform/core/window_internal.h"
#include "platform/core/windows.h"
#include "platform/deviceshell/cell_rects.h"
#include "platform/deviceshell/help_window.h"
#include "platform/deviceshell/menu_bar_window.h"
#include "platform/deviceshell/navigation_bar.h"
#include "platform/dialogs/dialogs.h"
#include "platform/frontends/frontend.h"
#include "platform/render/geometry.h"

#include <algorithm>

namespace platform {

void InstallShell(WindowSystem& system) {
    // The constructor runs before system.shell is set, so Shell::Current() cannot return the new
    // shell until it is done.
    system.shell = std::make_unique<Shell>(system);
}

Shell::Shell(WindowSystem& system) : system_(system) {
    RegisterMenuBarClasses(system);
    RegisterHelpWindowClass(system);
    // The navigation bar has to exist by now, because its procedure is replaced here.
    SubclassNavigationBar(system.NavigationBar());
}

Shell::~Shell() = default;

Shell* Shell::Current() {
    WindowSystem* system = WindowSystem::Current();
    // Null without a window system, without a shell, or when the installed shell is of another
    // class; callers have to check.
    return system ? dynamic_cast<Shell*>(system->shell.get()) : nullptr;
}

// A window is listed at most once, so repeating a call changes nothing but still repaints.
void Shell::SetDoneButton(WindowHandle topLevel, bool show) {
    auto at = std::find(doneButtons_.begin(), doneButtons_.end(), topLevel);
    if (show && at == doneButtons_.end())
        doneButtons_.push_back(topLevel);
    else if (!show && at != doneButtons_.end())
        doneButtons_.erase(at);
    InvalidateArea(system_.NavigationBar(), nullptr, true);
    if (shownBar_)
        InvalidateArea(shownBar_, nullptr, true); // the legend names F2
}

bool Shell::HasDoneButton(WindowHandle topLevel) const {
    // A null handle is refused first, so callers can pass ActiveWindow() unchecked.
    return topLevel &&
           std::find(doneButtons_.begin(), doneButtons_.end(), topLevel) != doneButtons_.end();
}

// True means that the command was posted. A window without the button, or a disabled one, gives
// false, and TakeInput then reports F2 as not used.
bool Shell::PressDoneButton() {
    const WindowHandle active = ActiveWindow();
    if (!HasDoneButton(active) || !IsWindowEnabled(active))
        return false;
    // Posted: the tap or key arrives inside the loop, never inside a procedure.
    return PostMessage(active, Msg::Command, MakeWParam(DialogOkId, 0), 0);
}

void Shell::SetNote(WindowHandle topLevel, std::u16string_view note) {
    // An empty note removes the entry, so the map holds no empty texts.
    if (note.empty())
        notes_.erase(topLevel);
    else
        notes_[topLevel] = std::u16string(note);
    InvalidateArea(system_.NavigationBar(), nullptr, true);
}

std::u16string Shell::Note(WindowHandle topLevel) const {
    const auto found = notes_.find(topLevel);
    return found != notes_.end() && IsWindow(topLevel) ? found->second : std::u16string();
}

void Shell::SetBriefMessage(std::u16string_view text) {
    brief_ = std::u16string(text);
    if (shownBar_)
        InvalidateArea(shownBar_, nullptr, true);
}

void Shell::SetDoneWord(WindowHandle topLevel, std::u16string_view word) {
    // Unlike a note, an empty word is stored, and DoneWord then answers with it instead of "ok".
    doneWords_[topLevel] = std::u16string(word);
    if (shownBar_)
        InvalidateArea(shownBar_, nullptr, true);
}

std::u16string Shell::DoneWord(WindowHandle topLevel) const {
    const auto found = doneWords_.find(topLevel);
    return found != doneWords_.end() && IsWindow(topLevel) ? found->second : u"ok";
}

void Shell::SetEscWord(WindowHandle topLevel, std::u16string_view word) {
    escWords_[topLevel] = std::u16string(word);
    if (shownBar_)
        InvalidateArea(shownBar_, nullptr, true);
}

std::u16string Shell::EscWord(WindowHandle topLevel) const {
    const auto found = escWords_.find(topLevel);
    return found != escWords_.end() && IsWindow(topLevel) ? found->second : u"cancel";
}

void Shell::SetHelpTopic(WindowHandle topLevel, std::u16string_view topic) {
    helpTopics_[topLevel] = std::u16string(topic);
}

std::u16string Shell::HelpTopic(WindowHandle topLevel) const {
    const auto found = helpTopics_.find(topLevel);
    return found != helpTopics_.end() && IsWindow(topLevel) ? found->second : u"";
}

void Shell::SetLegendKeys(WindowHandle topLevel, std::u16string_view keys) {
    legendKeys_[topLevel] = std::u16string(keys);
    if (shownBar_)
        InvalidateArea(shownBar_, nullptr, true);
}

std::u16string Shell::LegendKeys(WindowHandle topLevel) const {
    const auto found = legendKeys_.find(topLevel);
    return found != legendKeys_.end() && IsWindow(topLevel) ? found->second : u"";
}

// The bar's data should be in place before this call, as SyncBars passes over a bar that has none.
// If the parent's window is active, the bar shows at once.
void Shell::AddBar(WindowHandle bar) {
    bars_.push_back(bar);
    SyncBars();
}

// Picks no successor; another bar appears at the next SyncBars. The popup is only hidden, so
// MenuChanged can use it again.
void Shell::RemoveBar(WindowHandle bar) {
    bars_.erase(std::remove(bars_.begin(), bars_.end(), bar), bars_.end());
    if (shownBar_ == bar) {
        shownBar_ = nullptr;
        if (IsWindow(popup_))
            ShowWindow(popup_, ShowCommand::Hide);
    }
}

// A menu handle is the address of the menu state inside a bar's data. It is compared and not
// followed, so an unknown handle simply gives null.
WindowHandle Shell::BarOfMenu(MenuHandle menu) const {
    for (WindowHandle bar : bars_)
        if (MenuBarData* data = FindMenuBarData(bar);
            data && reinterpret_cast<MenuHandle>(&data->state.Menu()) == menu)
            return bar;
    return nullptr;
}

// Has to follow each change to a bar's menu state, since the state itself does not move or hide
// the popup window.
void Shell::MenuChanged(WindowHandle bar) {
    MenuBarData* data = FindMenuBarData(bar);
    if (!data)
        return;
    InvalidateArea(bar, nullptr, true);
    // A bar that is not the shown one may not put up a popup, even if its state says open.
    if (!data->state.PopupOpen() || bar != shownBar_) {
        if (IsWindow(popup_))
            ShowWindow(popup_, ShowCommand::Hide);
        return;
    }
    const Frontend* frontend = system_.GetFrontend();
    // Set before PopupLayout is asked for, because the hidden row can move the popup up by one. -1
    // stands for no hidden row.
    data->state.SetHiddenRow(frontend ? frontend->HiddenScreenRow() : -1);
    const Rect pixels = CellsToPixels(data->state.PopupLayout().frame);
    // Made at the first opening and again if it has been destroyed. NoActivate leaves the parent's
    // window active, which matters because SyncBars chooses the bar by the active window.
    if (!IsWindow(popup_))
        popup_ = MakeWindow(ExStyle::Topmost | ExStyle::NoActivate, MenuPopupClassName, u"",
                            Style::Popup, pixels.left, pixels.top, pixels.Width(), pixels.Height(),
                            nullptr, nullptr, nullptr, nullptr);
    if (!popup_)
        return;
    // One popup serves whichever bar is shown, so its link to the bar is renewed at each change,
    // before it is shown.
    SetWindowSlot(popup_, WindowLong::UserData, reinterpret_cast<LParam>(bar));
    // A reused popup still has the size and place of the menu it showed before.
    PlaceWindow(popup_, InsertAtTop, pixels.left, pixels.top, pixels.Width(), pixels.Height(),
                PositionFlag::NoActivate);
    InvalidateArea(popup_, nullptr, true);
    ShowWindow(popup_, ShowCommand::Show);
}

void Shell::SyncBars() {
    // Showing and hiding windows below can lead back here through TopLevelChanged. The nested call
    // returns at once, so bars_ is not changed by a second pass while the loops run over it.
    if (syncing_)
        return;
    syncing_ = true;
    // Forget what has gone.
    std::erase_if(
        doneButtons_, [](WindowHandle w) { return !IsWindow(w); });
    std::erase_if(
        notes_, [](const auto& note) { return !IsWindow(note.first); });
    std::erase_if(
        doneWords_, [](const auto& word) { return !IsWindow(word.first); });
    std::erase_if(
        escWords_, [](const auto& word) { return !IsWindow(word.first); });
    std::erase_if(
        helpTopics_, [](const auto& topic) { return !IsWindow(topic.first); });
    std::erase_if(
        legendKeys_, [](const auto& keys) { return !IsWindow(keys.first); });
    std::erase_if(bars_, [](WindowHandle w) { return !IsWindow(w); });
    const WindowHandle active = ActiveWindow();
    if (active && active != lastActive_)
        panel_.WindowActivated(active); // only a change of the active window moves the panel
    // Also stored when it is null: going from window A to none and back to A tells the panel about
    // A twice.
    lastActive_ = active;

    // The loop does not stop at the first match, so of two bars for the same window the one added
    // last is shown.
    WindowHandle want = nullptr;
    for (WindowHandle bar : bars_) {
        const MenuBarData* data = FindMenuBarData(bar);
        if (data && active && GetTopLevelWindow(data->parent) == active)
            want = bar;
    }
    if (want != shownBar_) {
        // The old menu is closed so that it does not stand open when its window becomes active
        // again. Its data may be gone already, hence the check.
        if (MenuBarData* old = FindMenuBarData(shownBar_))
            old->state.Close();
        if (IsWindow(popup_))
            ShowWindow(popup_, ShowCommand::Hide);
        shownBar_ = want;
    }
    for (WindowHandle bar : bars_) {
        const bool show = bar == want;
        // Bars that are already right are left alone, which spares needless show and hide calls.
        if (IsWindowVisible(bar) != show)
            ShowWindow(bar, show ? ShowCommand::Show : ShowCommand::Hide);
    }
    if (shownBar_)
        InvalidateArea(shownBar_, nullptr, true);
    syncing_ = false;
}

void Shell::TopLevelChanged() {
    SyncBars();
}

// While the menu is inactive, only F10 without Ctrl or Alt is used. Once it is active, each key is
// used, whatever its modifiers, so typing does not reach the window behind.
bool Shell::MenuKey(const InputEvent& event) {
    MenuBarData* data = FindMenuBarData(shownBar_);
    if (!data || !IsWindowEnabled(GetTopLevelWindow(data->parent)))
        return false;
    const bool plain = (event.modifiers & (ModCtrl | ModAlt)) == 0;
    if (!data->state.Active()) {
        if (event.key != Key::F10 || !plain || data->state.ButtonCount() == 0)
            return false;
        data->state.Key(platform::MenuKey::Open);
        MenuChanged(shownBar_);
        return true;
    }
    // Inside Shell the bare name MenuKey means this method, so the enum needs its namespace.
    platform::MenuKey key;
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
    const WindowHandle bar = shownBar_;
    if (result.action == MenuAction::Command)
        PostMessage(data->parent, Msg::Command,
                    MakeWParam(static_cast<uint16_t>(result.command), 0), 0);
    MenuChanged(bar);
    return true;
}

// True means that the shell has used the input. Clearing the brief message and repainting the
// legend do not count as use.
bool Shell::TakeInput(const InputEvent& event) {
    // A brief message stays until the learner does something.
    if (!brief_.empty() &&
        (event.kind == InputEvent::Kind::Key || event.kind == InputEvent::Kind::Click ||
         event.kind == InputEvent::Kind::Paste))
        SetBriefMessage({});
    // The legend follows the focus, which input may move.
    if (shownBar_)
        InvalidateArea(shownBar_, nullptr, true);
    switch (event.kind) {
    case InputEvent::Kind::Key:
        // The menu comes before the done button: F2 with a menu open closes the menu and presses
        // nothing.
        if (MenuKey(event))
            return true;
        if (event.key == Key::F2 && (event.modifiers & (ModCtrl | ModAlt)) == 0)
            return PressDoneButton();
        return false;
    case InputEvent::Kind::Click: {
        MenuBarData* data = FindMenuBarData(shownBar_);
        if (!data)
            return false;
        const Point unit{event.x, event.y};
        const WindowRecord* bar = system_.Find(shownBar_);
        // The bar is tested in the event's own units, pixels or cells, while the menu state below
        // needs cells.
        const bool onBar = bar && internal::ScreenCells(system_, *bar).Contains(unit);
        // The bar and its popups are laid out in terminal cells, also on a pixel screen.
        const Point cell = system_.Layout().Pixels() ? PixelToCell(unit) : unit;
        // An open menu gets clicks anywhere on the screen; a closed one only those on the bar.
        if (!data->state.Active() && !onBar)
            return false;
        // The bar of a disabled window (under a modal dialog) shows, but takes no tap.
        if (!IsWindowEnabled(GetTopLevelWindow(data->parent)))
            return onBar;
        const MenuResult result = data->state.Tap(cell);
        const WindowHandle shown = shownBar_;
        if (result.action == MenuAction::Command)
            PostMessage(data->parent, Msg::Command,
                        MakeWParam(static_cast<uint16_t>(result.command), 0), 0);
        // Called whether or not a command was chosen, as a tap may also have opened, switched or
        // closed a popup.
        MenuChanged(shown);
        return true;
    }
    default:
        return false;
    }
}

} // namespace platform
