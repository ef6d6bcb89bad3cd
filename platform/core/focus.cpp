/*
 * Moves activation and keyboard focus between windows and tells the windows concerned. SetFocus
 * activates the top-level window first when needed, and ActivateWindow takes the focus away from
 * the window that loses activation, so the two can nest through the messages they send. The state
 * they share is the active and focus handles of the window system and the lastFocus of each
 * top-level record. A handler may destroy windows or move the focus again, so handles are looked
 * up again and state is set before messages go out.
 */
#include "platform/core/focus.h"

#include "platform/core/message_loop.h"
#include "platform/core/messages.h"
#include "platform/core/paint.h"
#include "platform/core/window_internal.h"
#include "platform/core/windows.h"

namespace platform {

using namespace internal;

namespace internal {

// Finds a successor when a window stops being active: its owner if usable, else the first usable
// top-level window in the desktop's order. Does nothing while some other window is active.
void ActivateAnother(WindowSystem& system, WindowHandle leaving) {
    if (system.active && system.active != leaving)
        return;
    // Cleared first, so that ActivateWindow finds no previous window and sends no deactivation to
    // the one leaving.
    system.active = nullptr;
    auto usable = [&](WindowHandle w) {
        const WindowRecord* r = system.Find(w);
        return r && w != leaving && !r->destroying && (r->style & Style::Visible) &&
               !(r->style & Style::Disabled) && !(r->exStyle & ExStyle::NoActivate);
    };
    WindowHandle next = nullptr;
    if (const WindowRecord* r = system.Find(leaving); r && usable(r->owner))
        next = r->owner;
    if (!next)
        for (WindowHandle top : system.Find(system.Desktop())->children)
            if (usable(top)) {
                next = top;
                break;
            }
    if (next) {
        ActivateWindow(next);
        return;
    }
    // With no successor, ActivateWindow does not run, so the focus, the navigation bar and the
    // shell are dealt with here.
    if (system.focus && TopLevelOf(system, system.focus) == leaving)
        SetFocus(nullptr);
    InvalidateArea(system.NavigationBar(), nullptr, true);
    TellShell(system);
}

} // namespace internal

WindowHandle SetFocus(WindowHandle window) {
    WindowSystem* system = System();
    if (!system)
        return nullptr;
    const WindowHandle old = system->Find(system->focus) ? system->focus : nullptr;
    if (window) {
        WindowRecord* record = system->Find(window);
        if (!record || window == system->Desktop())
            return nullptr;
        const WindowHandle top = TopLevelOf(*system, window);
        WindowRecord* topRecord = system->Find(top);
        if (!topRecord)
            return nullptr;
        // A disabled window takes no keyboard input, nor does a window in a disabled one.
        if ((record->style & Style::Disabled) || (topRecord->style & Style::Disabled))
            return nullptr;
        if (!VisibleChain(*system, *topRecord)) {
            topRecord->lastFocus = window;
            return old; // given when the window is shown and activated
        }
        if (!VisibleChain(*system, *record))
            return nullptr;
        // Remembered before activation, which sends messages whose handlers can already look at
        // it.
        topRecord->lastFocus = window;
        if (system->active != top) {
            ActivateWindow(top);
            // The activation handlers may have destroyed the window.
            if (!system->Find(window))
                return old;
        }
    }
    // Activation may already have given the window the focus, in which case its messages have been
    // sent.
    if (system->focus == window)
        return old;
    system->focus = window;
    if (old)
        SendMessage(old, Msg::KillFocus, reinterpret_cast<WParam>(window), 0);
    // The handler of KillFocus may have moved the focus elsewhere; then this window is not told
    // that it has it.
    if (window && system->focus == window)
        SendMessage(window, Msg::SetFocus, reinterpret_cast<WParam>(old), 0);
    return old;
}

WindowHandle GetFocus() {
    WindowSystem* system = System();
    return system && system->Find(system->focus) ? system->focus : nullptr;
}

WindowHandle ActivateWindow(WindowHandle window) {
    WindowSystem* system = System();
    if (!system)
        return nullptr;
    const WindowHandle old = system->Find(system->active) ? system->active : nullptr;
    const WindowHandle top = TopLevelOf(*system, window);
    const WindowRecord* record = system->Find(top);
    if (!record || (record->exStyle & ExStyle::NoActivate) || record->destroying)
        return old;
    if (old == top)
        return old;
    system->active = top;
    Raise(*system, top);
    InvalidateArea(system->NavigationBar(), nullptr, true);
    // The focus leaves the window that loses activation; the new one's activation gives it
    // to one of its own.
    if (system->focus && TopLevelOf(*system, system->focus) != top) {
        // With the focus in edit E of window A, activating B stores E as A's lastFocus, clears the
        // focus and sends E KillFocus. A is then told it is inactive and B that it is active.
        const WindowHandle lost = system->focus;
        if (WindowRecord* lostTop = system->Find(TopLevelOf(*system, lost)))
            lostTop->lastFocus = lost;
        system->focus = nullptr;
        SendMessage(lost, Msg::KillFocus, 0, 0);
    }
    if (old)
        SendMessage(old, Msg::Activate, ActivateState::Inactive, reinterpret_cast<LParam>(top));
    // Skipped when the handler of the deactivation has activated yet another window.
    if (system->active == top)
        SendMessage(top, Msg::Activate, ActivateState::Active, reinterpret_cast<LParam>(old));
    TellShell(*system);
    return old;
}

WindowHandle ActiveWindow() {
    WindowSystem* system = System();
    return system && system->Find(system->active) ? system->active : nullptr;
}

bool BringToForeground(WindowHandle window) {
    WindowSystem* system = System();
    const WindowHandle top = system ? TopLevelOf(*system, window) : nullptr;
    if (!top)
        return false;
    ActivateWindow(top);
    // ActivateWindow returns early for a window that is already active or may not be activated, so
    // the raise is repeated here to cover those cases.
    Raise(*system, top);
    return true;
}

WindowHandle ForegroundWindow() {
    return ActiveWindow();
}

} // namespace platform
