/*
 * Builds dialog windows from templates and runs them modeless or modal. Both ways go through
 * CreateDialogWindow, which makes the window, attaches its DialogState and procedure, adds the
 * items and then sends the initialisation message. A modal run adds a nested message loop that
 * watches the state; EndDialog only records the result there and hides the window, and the loop
 * destroys it afterwards. The state belongs to the window, so a pointer to it is good only while
 * the window exists. The item functions find controls by id among the dialog's direct children.
 */
#include "platform/dialogs/dialogs.h"

#include "platform/core/focus.h"
#include "platform/core/message_loop.h"
#include "platform/core/styles.h"
#include "platform/core/window_internal.h"
#include "platform/core/windows.h"
#include "platform/dialogs/dialog_state.h"
#include "platform/dialogs/item_messages.h"
#include "platform/render/geometry.h"

#include <string_view>
#include <vector>

namespace platform {

DialogState* FindDialogState(WindowHandle dialog) {
    WindowSystem* system = WindowSystem::Current();
    const WindowRecord* record = system ? system->Find(dialog) : nullptr;
    if (!record || !record->data)
        return nullptr;
    // Windows of other classes may carry another kind of data; the cast gives null for them, so
    // any handle can be passed in.
    return dynamic_cast<DialogState*>(record->data.get());
}

namespace {

bool IsClass(const DialogItemTemplate& item, std::u16string_view name) {
    return item.className != nullptr && std::u16string_view(item.className) == name;
}

// A label to the left of a box whose top lies within the box's first line of text (8 units)
// stands on that line; rounding pixels to rows can still put it one row lower than the box's
// first row. Such a label is moved up to the box's top, which keeps it on the box's row.
void AlignLabelsWithBoxes(const DialogTemplate& t, const std::vector<WindowHandle>& controls,
                          int dialogTop) {
    constexpr int LineUnits = 8;
    // The index l serves both lists: controls holds one window per template item in the same
    // order, which is certain because creation stops at the first item that fails.
    for (size_t l = 0; l < t.items.size(); ++l) {
        const DialogItemTemplate& label = t.items[l];
        if (!IsClass(label, ControlClass::Static) || label.resourceId != 0)
            continue;
        for (const DialogItemTemplate& box : t.items) {
            // For a box at y 20 the label's y has to be 20 to 27, and its right edge may touch the
            // box's left edge but not pass it.
            if (!IsClass(box, ControlClass::Edit) || label.x + label.cx > box.x ||
                label.y < box.y || label.y >= box.y + LineUnits)
                continue;
            const int labelTop = DialogUnitsToPixelsY(label.y);
            const int boxTop = DialogUnitsToPixelsY(box.y);
            // Rows are counted on the screen, so the dialog's top is added before comparing; the
            // new position itself stays relative to the dialog.
            if (RowEdge(dialogTop + labelTop) != RowEdge(dialogTop + boxTop))
                PlaceWindow(controls[l], nullptr, DialogUnitsToPixelsX(label.x), boxTop, 0, 0,
                            PositionFlag::NoSize | PositionFlag::NoZOrder |
                                PositionFlag::NoActivate);
            // The first box that fits settles the label, whether or not it had to move.
            break;
        }
    }
}

// Expects the owner to be chosen already and returns null if the dialog is gone by the end, even
// when it was created successfully and destroyed by its own procedure.
WindowHandle CreateDialogWindow(Instance instance, const DialogTemplate* t, WindowHandle owner,
                                DialogProcedure procedure, LParam param, bool modal) {
    if (!t)
        return nullptr;
    const bool child = t->style & Style::Child;
    int x = DialogUnitsToPixelsX(t->x);
    int y = DialogUnitsToPixelsY(t->y);
    if (!child)
        y += ClientTopPixel;
    const WindowHandle dialog =
        MakeWindow(t->exStyle, DialogClassName, t->title, t->style & ~Style::Visible, x, y,
                   DialogUnitsToPixelsX(t->cx), DialogUnitsToPixelsY(t->cy), owner, nullptr,
                   instance, nullptr);
    if (!dialog)
        return nullptr;
    auto state = std::make_unique<DialogState>();
    state->modal = modal;
    // State and procedure have to be in place before the initialisation message, because the
    // procedure may call EndDialog while handling it.
    SetWindowData(dialog, std::move(state));
    SetWindowSlot(dialog, DialogLong::Procedure, reinterpret_cast<LParam>(procedure));

    std::vector<WindowHandle> controls;
    for (const DialogItemTemplate& item : t->items) {
        const WindowHandle control = MakeWindow(
            item.exStyle, item.className, item.text, item.style | Style::Child,
            DialogUnitsToPixelsX(item.x), DialogUnitsToPixelsY(item.y),
            DialogUnitsToPixelsX(item.cx), DialogUnitsToPixelsY(item.cy), dialog,
            reinterpret_cast<MenuHandle>(static_cast<uintptr_t>(item.id)), instance, nullptr);
        if (!control) {
            // A dialog is made with all of its items or not at all.
            DestroyWindow(dialog);
            return nullptr;
        }
        if (item.resourceId != 0)
            SendMessage(control, StaticMsg::SetIcon, 0,
                        reinterpret_cast<LParam>(FindIcon(instance, item.resourceId)));
        controls.push_back(control);
    }
    Rect screen;
    WindowRect(dialog, &screen);
    AlignLabelsWithBoxes(*t, controls, screen.top);
    // The search goes by each item's own style bits, so it finds a tab stop although the dialog is
    // still hidden.
    const WindowHandle first = NextTabItem(dialog, nullptr, false);
    const LResult focusFirst =
        SendMessage(dialog, Msg::InitDialog, reinterpret_cast<WParam>(first), param);
    // The handler may have destroyed the dialog, and the steps below need it alive.
    if (!IsWindow(dialog))
        return nullptr;
    if (focusFirst && first && IsWindow(first))
        SetFocus(first); // remembered until the dialog is shown and active
    // A dialog ended during initialisation stays hidden.
    if ((t->style & Style::Visible) && !FindDialogState(dialog)->ended)
        ShowWindow(dialog, ShowCommand::Show);
    return IsWindow(dialog) ? dialog : nullptr;
}

} // namespace

WindowHandle CreateDialogFromTemplate(Instance instance, const DialogTemplate* dialogTemplate,
                                      WindowHandle owner, DialogProcedure procedure, LParam param) {
    return CreateDialogWindow(instance, dialogTemplate, owner, procedure, param, false);
}

LResult RunModalFromTemplate(Instance instance, const DialogTemplate* dialogTemplate,
                             WindowHandle owner, DialogProcedure procedure, LParam param) {
    if (!WindowSystem::Current() || !dialogTemplate)
        return -1;
    const WindowHandle ownerTop = GetTopLevelWindow(owner);
    WindowHandle disabled = nullptr;
    // Only an owner that this call disables is remembered. One that was disabled before, say by an
    // outer modal dialog, stays disabled afterwards.
    if (ownerTop && IsWindowEnabled(ownerTop)) {
        EnableWindow(ownerTop, false);
        disabled = ownerTop;
    }
    const WindowHandle dialog =
        CreateDialogWindow(instance, dialogTemplate, ownerTop, procedure, param, true);
    if (!dialog) {
        if (disabled)
            EnableWindow(disabled, true);
        return -1;
    }
    DialogState* state = FindDialogState(dialog);
    // The owner is stored only after the initialisation message. If EndDialog was called during
    // it, it found no owner to enable, and the check after the loop does that instead.
    state->disabledOwner = disabled;
    if (!state->ended)
        ShowWindow(dialog, ShowCommand::Show);

    LResult result = 0;
    for (;;) {
        // The state is looked up afresh each time round because the last message may have
        // destroyed the dialog; the result is then 0.
        state = FindDialogState(dialog);
        if (!state)
            break;
        if (state->ended) {
            result = state->result;
            break;
        }
        Message message;
        if (!WaitForMessage(&message, nullptr, 0, 0)) {
            // The outer loop must see the quit message too.
            if (message.message == Msg::Quit && !WindowSystem::Current()->inputEnded)
                PostQuit(static_cast<int>(message.wParam));
            break;
        }
        // Messages for windows outside the dialog still have to be delivered here, since this loop
        // stands in for the outer one while it runs.
        if (!HandleDialogMessage(dialog, &message)) {
            TranslateKeys(&message);
            DispatchToWindow(&message);
        }
    }
    // Covers the endings in which EndDialog did not enable the owner: quit, a destroyed dialog, or
    // an end during initialisation.
    if (disabled && IsWindow(disabled) && !IsWindowEnabled(disabled))
        EnableWindow(disabled, true);
    if (IsWindow(dialog)) {
        // The owner is active again before the dialog goes, as the user expects.
        if (ActiveWindow() == dialog && disabled && IsWindowVisible(disabled))
            ActivateWindow(disabled);
        DestroyWindow(dialog);
    }
    return result;
}

// Leaves the window in existence, so the handler that calls it can go on using the dialog. A modal
// loop destroys it later; a modeless dialog remains hidden until its creator destroys it. A second
// call replaces the result as long as the state exists.
bool EndDialog(WindowHandle dialog, LResult result) {
    DialogState* state = FindDialogState(dialog);
    if (!state)
        return false;
    state->ended = true;
    state->result = result;
    // Both values are copied first, so nothing after the calls below reads the state.
    const WindowHandle owner = state->disabledOwner;
    const bool modal = state->modal;
    if (modal && owner && IsWindow(owner))
        EnableWindow(owner, true);
    ShowWindow(dialog, ShowCommand::Hide);
    // Wakes a modal loop that waits for input, so that it sees the end value.
    PostMessage(dialog, Msg::Null, 0, 0);
    return true;
}

WindowHandle DialogItem(WindowHandle dialog, int id) {
    WindowSystem* system = WindowSystem::Current();
    const WindowRecord* record = system ? system->Find(dialog) : nullptr;
    if (!record)
        return nullptr;
    for (WindowHandle child : record->children)
        if (const WindowRecord* c = system->Find(child);
            c && c->id == static_cast<uintptr_t>(static_cast<uint16_t>(id)))
            return child;
    return nullptr;
}

int ControlId(WindowHandle window) {
    return static_cast<int>(GetWindowSlot(window, WindowLong::Id));
}

bool SetItemText(WindowHandle dialog, int id, const char16_t* text) {
    return SetWindowText(DialogItem(dialog, id), text);
}

int GetItemText(WindowHandle dialog, int id, char16_t* buffer, int maxCount) {
    const WindowHandle item = DialogItem(dialog, id);
    if (!item) {
        // A missing item leaves the caller with an empty string instead of old buffer contents.
        if (buffer && maxCount > 0)
            buffer[0] = 0;
        return 0;
    }
    return GetWindowText(item, buffer, maxCount);
}

LResult SendItemMessage(WindowHandle dialog, int id, uint32_t message, WParam wParam,
                        LParam lParam) {
    return SendMessage(DialogItem(dialog, id), message, wParam, lParam);
}

// Converts the four edges in place, each on its own. The handle is only checked for being a
// window; the scale does not depend on it.
bool DialogUnitsToPixels(WindowHandle dialog, Rect* rect) {
    if (!IsWindow(dialog) || !rect)
        return false;
    *rect = Rect{DialogUnitsToPixelsX(rect->left), DialogUnitsToPixelsY(rect->top),
                 DialogUnitsToPixelsX(rect->right), DialogUnitsToPixelsY(rect->bottom)};
    return true;
}

} // namespace platform
