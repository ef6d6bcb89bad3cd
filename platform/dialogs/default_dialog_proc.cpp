/*
 * Gives every dialog window its behaviour: a message goes first to the dialog's own procedure,
 * kept in a window slot, and what that leaves unhandled gets the dialog defaults or, failing
 * those, the default window procedure. The defaults keep the focus on a control rather than on the
 * dialog itself, turn a close into the Cancel command and name OK as the default button.
 */
#include "platform/core/default_proc.h"
#include "platform/core/focus.h"
#include "platform/core/message_loop.h"
#include "platform/core/paint.h"
#include "platform/core/window_internal.h"
#include "platform/core/windows.h"
#include "platform/dialogs/dialog_class.h"
#include "platform/dialogs/dialogs.h"
#include "platform/gdi/drawing.h"
#include "platform/gdi/gdi_objects.h"

namespace platform {
namespace {

// The focus a dialog gets back: the control it had, else its first tab stop, else itself.
WindowHandle FocusTarget(WindowHandle dialog) {
    WindowSystem* system = WindowSystem::Current();
    const WindowRecord* record = system ? system->Find(dialog) : nullptr;
    if (!record)
        return nullptr;
    // The remembered control may have gone, or been hidden or disabled, since it had the focus, so
    // it is checked again.
    const WindowHandle last = record->lastFocus;
    if (last && last != dialog && IsChild(dialog, last) && IsWindowVisible(last) &&
        IsWindowEnabled(last))
        return last;
    if (WindowHandle first = NextTabItem(dialog, nullptr, false))
        return first;
    return dialog;
}

} // namespace

bool IsDialogDirectResult(uint32_t message) {
    // A message listed here returns the dialog procedure's own nonzero result; for others that
    // result only means "handled". The range test covers every number between its two ends.
    return message == Msg::VirtualKeyToItem || message == Msg::CharToItem ||
           message == Msg::QueryDragIcon || message == Msg::CompareItem ||
           message == Msg::InitDialog ||
           (message >= Msg::CtlColorMessageBox && message <= Msg::CtlColorStatic);
}

LResult DefaultDialogProcedure(WindowHandle dialog, uint32_t message, WParam wParam,
                               LParam lParam) {
    const auto procedure =
        reinterpret_cast<DialogProcedure>(GetWindowSlot(dialog, DialogLong::Procedure));
    if (procedure) {
        const LResult result = CallProcedure(procedure, dialog, message, wParam, lParam);
        // The procedure may have destroyed the dialog, and then neither its slots nor the defaults
        // may be used. The initialisation result is passed on even when it is 0, so the 1 below is
        // only for a dialog without a procedure.
        if (!IsWindow(dialog) || message == Msg::InitDialog)
            return result;
        // A handled message answers with the slot, so a procedure that returns 1 must store its
        // real answer there first. A result of 0 falls through to the defaults.
        if (result != 0)
            return IsDialogDirectResult(message) ? result
                                                 : GetWindowSlot(dialog, DialogLong::MessageResult);
    }
    switch (message) {
    case Msg::InitDialog:
        return 1;
    case Msg::Activate:
        if (wParam != ActivateState::Inactive)
            if (WindowHandle target = FocusTarget(dialog))
                SetFocus(target);
        return 0;
    case Msg::SetFocus:
        // With no control to take it, the target is the dialog itself, which already has the focus
        // and keeps it.
        if (WindowHandle target = FocusTarget(dialog); target && target != dialog)
            SetFocus(target);
        return 0;
    case Msg::Close:
        // Nothing is closed here: the dialog procedure gets the same command as from the Cancel
        // button and decides whether to end the dialog.
        SendMessage(dialog, Msg::Command, MakeWParam(DialogCancelId, ButtonClicked),
                    reinterpret_cast<LParam>(DialogItem(dialog, DialogCancelId)));
        return 0;
    case Msg::EraseBackground: {
        const PaintContext dc = reinterpret_cast<PaintContext>(wParam);
        // The dialog procedure can supply the brush by answering this query; a null answer means
        // the window colour.
        auto brush = reinterpret_cast<BrushHandle>(
            SendMessage(dialog, Msg::CtlColorDialog, wParam, reinterpret_cast<LParam>(dialog)));
        Rect client;
        ClientRect(dialog, &client);
        FillRect(dc, &client, brush ? brush : SystemColourBrush(SysColour::Window));
        return 1;
    }
    case DialogMsg::GetDefaultId:
        // The high word marks the answer as valid and the low word carries the id; PressEnter
        // checks the mark before it uses the id.
        return static_cast<LResult>(MakeWParam(DialogOkId, DialogMsg::HasDefaultId));
    default:
        return DefaultWindowProcedure(dialog, message, wParam, lParam);
    }
}

void RegisterDialogClass(WindowSystem& system) {
    WindowClass dialog;
    dialog.procedure = DefaultDialogProcedure;
    dialog.windowExtra = DialogLong::ExtraBytes;
    dialog.background = SystemColourBackground | (SysColour::Window + 1);
    dialog.className = DialogClassName;
    system.AddClass(dialog);
}

} // namespace platform
