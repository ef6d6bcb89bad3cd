// The dialog-message step: keyboard navigation and the default buttons of a dialog.

#include "platform/core/focus.h"
#include "platform/core/message_loop.h"
#include "platform/core/styles.h"
#include "platform/core/virtual_keys.h"
#include "platform/core/window_internal.h"
#include "platform/core/windows.h"
#include "platform/dialogs/dialog_state.h"
#include "platform/dialogs/dialogs.h"
#include "platform/dialogs/item_messages.h"
#include "platform/dialogs/shortcuts.h"

#include <algorithm>
#include <vector>

namespace platform {
namespace {

// Gives a copy of the children in their order, which is the tab order, so a message handler that
// adds or destroys items cannot upset a loop over the list. Empty when the dialog is unknown.
std::vector<WindowHandle> Items(WindowHandle dialog) {
    WindowSystem* system = WindowSystem::Current();
    const WindowRecord* record = system ? system->Find(dialog) : nullptr;
    return record ? record->children : std::vector<WindowHandle>{};
}

// The item's own state: a dialog not shown yet still has items to go to.
bool Usable(WindowHandle window) {
    const uint32_t style = static_cast<uint32_t>(GetWindowSlot(window, WindowLong::Style));
    return (style & Style::Visible) && !(style & Style::Disabled);
}

uint32_t StyleOf(WindowHandle window) {
    return static_cast<uint32_t>(GetWindowSlot(window, WindowLong::Style));
}

// Moves the focus to a control the way the keyboard does: an edit box gets its text selected.
void FocusControl(WindowHandle control) {
    SetFocus(control);
    const LResult code = SendMessage(control, Msg::GetDialogCode, 0, 0);
    if (code & DialogCode::HasSetSelection)
        SendMessage(control, EditMsg::SetSelection, 0, -1);
}

// A focused, enabled push button wins over the dialog's default button. If the focus is elsewhere,
// or on a disabled button, the default id decides.
void PressEnter(WindowHandle dialog) {
    const WindowHandle focus = GetFocus();
    if (focus && IsChild(dialog, focus)) {
        const LResult code = SendMessage(focus, Msg::GetDialogCode, 0, 0);
        if ((code & (DialogCode::PushButton | DialogCode::DefaultPushButton)) &&
            IsWindowEnabled(focus)) {
            SendMessage(dialog, Msg::Command,
                        MakeWParam(static_cast<uint16_t>(ControlId(focus)), ButtonClicked),
                        reinterpret_cast<LParam>(focus));
            return;
        }
    }
    // OK stands unless the answer carries the mark in its high word: a marked answer with low word
    // 7 presses item 7, an answer of 0 leaves id 1.
    uint16_t id = DialogOkId;
    const LResult answer = SendMessage(dialog, DialogMsg::GetDefaultId, 0, 0);
    if (HighWord(static_cast<uintptr_t>(answer)) == DialogMsg::HasDefaultId)
        id = LowWord(static_cast<uintptr_t>(answer));
    const WindowHandle button = DialogItem(dialog, id);
    // A disabled default button blocks Enter, but a missing one does not: the command is then sent
    // with a null button, so a dialog without an OK button still hears Enter.
    if (button && !IsWindowEnabled(button))
        return;
    SendMessage(dialog, Msg::Command, MakeWParam(id, ButtonClicked),
                reinterpret_cast<LParam>(button));
}

// A typed letter or digit presses the button whose shortcut it is, unless an edit box has the
// focus.
bool PressShortcut(WindowHandle dialog, const Message& message) {
    // A negative key state means the key is held down; combinations with Ctrl or Alt are not
    // shortcuts.
    if (GetKeyState(VirtualKey::Control) < 0 || GetKeyState(VirtualKey::Menu) < 0)
        return false;
    char16_t ch = static_cast<char16_t>(message.wParam);
    // Shortcuts are kept in upper case, so 'a' (97) becomes 'A' (65) before the comparison.
    if (ch >= u'a' && ch <= u'z')
        ch = static_cast<char16_t>(ch - 32);
    if (!((ch >= u'A' && ch <= u'Z') || (ch >= u'0' && ch <= u'9')))
        return false;
    const LResult code = SendMessage(message.window, Msg::GetDialogCode, message.wParam,
                                     reinterpret_cast<LParam>(&message));
    // A control that holds editable text or wants all keys must receive the character itself, so
    // no button is pressed.
    if (code & (DialogCode::HasSetSelection | DialogCode::WantAllKeys))
        return false;
    for (WindowHandle item : Items(dialog))
        if (ButtonShortcut(item) == ch && Usable(item)) {
            // The click may end the dialog or change its items, so the search stops here.
            SendMessage(item, ButtonMsg::Click, 0, 0);
            return true;
        }
    return false;
}

} // namespace

WindowHandle NextTabItem(WindowHandle dialog, WindowHandle control, bool previous) {
    std::vector<WindowHandle> items = Items(dialog);
    if (previous)
        std::reverse(items.begin(), items.end());
    auto start = std::find(items.begin(), items.end(), control);
    const size_t n = items.size();
    // Without a known control the search starts at the last index, so its first step lands on item
    // 0: with 4 items, (3 + 1) % 4 = 0. In an empty dialog n - 1 wraps around, but the loop below
    // does not run and the result is null.
    const size_t from = start == items.end() ? n - 1 : static_cast<size_t>(start - items.begin());
    // The last step, n, comes back to the starting item, so a control that is the only tab stop is
    // its own successor.
    for (size_t step = 1; step <= n; ++step) {
        const WindowHandle candidate = items[(from + step) % n];
        if (Usable(candidate) && (StyleOf(candidate) & Style::TabStop))
            return candidate;
    }
    return nullptr;
}

WindowHandle NextGroupItem(WindowHandle dialog, WindowHandle control, bool previous) {
    const std::vector<WindowHandle> items = Items(dialog);
    auto at = std::find(items.begin(), items.end(), control);
    if (at == items.end())
        return nullptr;
    // The group runs from the last item with the group style at or before the control to the
    // item before the next one with it.
    size_t begin = static_cast<size_t>(at - items.begin());
    // Item 0 begins a group even without the group style, because the walk stops there.
    while (begin > 0 && !(StyleOf(items[begin]) & Style::Group))
        --begin;
    size_t end = begin + 1;
    while (end < items.size() && !(StyleOf(items[end]) & Style::Group))
        ++end;
    const size_t size = end - begin;
    const size_t index = static_cast<size_t>(at - items.begin()) - begin;
    for (size_t step = 1; step < size; ++step) {
        // Adding size before subtracting keeps the unsigned value from going below zero. If items
        // 1 to 3 form the group and the control is item 1, then size is 3 and index 0: backwards,
        // (0 + 3 - 1) % 3 = 2 gives item 3; forwards, 1 gives item 2.
        const size_t k = previous ? (index + size - step) % size : (index + step) % size;
        if (Usable(items[begin + k]))
            return items[begin + k];
    }
    // No other item of the group can take the focus; the caller compares the result with the
    // control and then leaves the focus alone.
    return control;
}

// True means that the message has been dealt with, including by plain dispatch, so the loop must
// not dispatch it again. On false nothing has been done with it and the loop has to handle it.
bool HandleDialogMessage(WindowHandle dialog, Message* message) {
    if (!message || !IsWindow(dialog) || !message->window)
        return false;
    if (message->window != dialog && !IsChild(dialog, message->window))
        return false;
    if (message->message == Msg::KeyDown) {
        const LResult code = SendMessage(message->window, Msg::GetDialogCode, message->wParam,
                                         reinterpret_cast<LParam>(message));
        // The control that receives the key can claim all keys, and then none of the navigation
        // below applies.
        if (!(code & DialogCode::WantAllKeys)) {
            const WindowHandle focus = GetFocus();
            // With the focus outside the dialog this is null, and Tab goes to the first tab stop,
            // Shift+Tab to the last.
            const WindowHandle inside = focus && IsChild(dialog, focus) ? focus : nullptr;
            switch (message->wParam) {
            case VirtualKey::Tab:
                // Leaving the switch sends the key down the ordinary path at the end, so the
                // control gets its Tab.
                if (code & DialogCode::WantTab)
                    break;
                if (WindowHandle next =
                        NextTabItem(dialog, inside, GetKeyState(VirtualKey::Shift) < 0))
                    FocusControl(next);
                return true;
            case VirtualKey::Return:
                PressEnter(dialog);
                return true;
            case VirtualKey::Escape:
                // Only a modal dialog turns Esc into Cancel; in a modeless one the key goes on to
                // the focused control.
                if (DialogState* state = FindDialogState(dialog); state && state->modal) {
                    SendMessage(dialog, Msg::Command, MakeWParam(DialogCancelId, ButtonClicked),
                                reinterpret_cast<LParam>(DialogItem(dialog, DialogCancelId)));
                    return true;
                }
                break;
            case VirtualKey::Left:
            case VirtualKey::Up:
            case VirtualKey::Right:
            case VirtualKey::Down:
                if ((code & DialogCode::WantArrows) || !inside)
                    break;
                if (WindowHandle next = NextGroupItem(dialog, inside,
                                                      message->wParam == VirtualKey::Left ||
                                                          message->wParam == VirtualKey::Up);
                    next && next != inside)
                    FocusControl(next);
                // The arrow is used up even when the focus had nowhere to go.
                return true;
            default:
                break;
            }
        }
    }
    if (message->message == Msg::Char && PressShortcut(dialog, *message))
        return true;
    // Keys handled above have returned by now, so the control does not see them as well;
    // everything else is translated and delivered as in an ordinary loop.
    TranslateKeys(message);
    DispatchToWindow(message);
    return true;
}

} // namespace platform
