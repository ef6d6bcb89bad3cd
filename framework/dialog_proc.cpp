/*
 * Connects a dialog window to its Dialog object and turns raw messages into calls on that object's
 * handlers. The object arrives as lParam of the initialisation message and is kept in the window's
 * User slot, where later messages find it. Dispatch chooses the handler, and DialogProc then
 * returns the answer directly or writes it to the MessageResult slot. The Destroy message breaks
 * the link once its handler has run.
 */
#include "framework/dialog.h"
#include "platform/core/messages.h"
#include "platform/core/styles.h"
#include "platform/core/windows.h"
#include "platform/deviceshell/dialog_init.h"
#include "platform/deviceshell/input_panel.h"
#include "platform/deviceshell/shell_services.h"
#include "platform/dialogs/dialogs.h"

namespace {

// A control's object sits in UserData, where AttachObject puts it, whereas a dialog's own object
// sits in DialogLong::User.
Wnd* AttachedObject(platform::WindowHandle window) {
    return reinterpret_cast<Wnd*>(platform::GetWindowSlot(window, platform::WindowLong::UserData));
}

// The shell setup comes first, so OnInitDialog can replace the empty bar. OnMessage sees the
// initialisation afterwards, and what it returns is dropped: OnInitDialog alone decides the
// result.
platform::LResult Initialise(Dialog& object, platform::WindowHandle dialog, platform::WParam wParam,
                             platform::LParam lParam, bool* handled) {
    platform::ShowInputPanel(object.mainPage != 0 ? platform::InputPanelShow::Off
                                                  : platform::InputPanelShow::On);
    // Every dialog gets an empty bar; one that wants its own makes it in OnInitDialog.
    object.CreateMenuBar(0, 0, 0, nullptr);

    platform::DialogInitRecord record;
    record.mask = platform::DialogInitMask::Flags;
    record.dialog = dialog;
    record.flags = platform::DialogInitFlag::DoneButton;
    // A Dialog with its default fields, fullScreen 1 and mainPage 0, ends up with DoneButton and
    // FullScreen.
    if (object.fullScreen != 0)
        record.flags |= platform::DialogInitFlag::FullScreen;
    if (object.mainPage != 0)
        record.flags |= platform::DialogInitFlag::InputPanelDown;
    platform::ShellInitDialog(&record);

    const platform::LResult result = object.OnInitDialog() ? 1 : 0;
    object.OnMessage(dialog, platform::Msg::InitDialog, wParam, lParam, handled);
    return result;
}

platform::LResult Dispatch(Dialog& object, platform::WindowHandle dialog, uint32_t message,
                           platform::WParam wParam, platform::LParam lParam, bool* handled) {
    platform::LResult result = 0;
    switch (message) {
    case platform::Msg::Notify: {
        // The control's own object first, else the dialog itself.
        auto* header = reinterpret_cast<platform::NotifyHeader*>(lParam);
        if (header != nullptr && header->source != nullptr) {
            Wnd* target = AttachedObject(header->source);
            (target != nullptr ? target : &object)->OnNotify(header->code, header, handled);
        }
        break;
    }
    case platform::Msg::InitDialog:
        return Initialise(object, dialog, wParam, lParam, handled);
    case platform::Msg::Command: {
        // A wParam of 0x10000005 splits into id 5 and code 0x1000, which is AlternateClickCode
        // (4096).
        const uint16_t id = platform::LowWord(wParam);
        const uint16_t code = platform::HighWord(wParam);
        if (code == platform::ButtonClicked || code == AlternateClickCode) {
            if (id == DialogCancelId) {
                *handled = true;
                object.OnCancel();
            } else if (id == DialogOkId) {
                *handled = true;
                object.OnOK();
            }
        }
        // Runs even after OnCancel or OnOK, with handled already true, so neither of them may
        // delete the object.
        object.OnCommand(id, code, reinterpret_cast<platform::WindowHandle>(lParam), handled);
        break;
    }
    default:
        result = object.OnMessage(dialog, message, wParam, lParam, handled);
        break;
    }
    return platform::IsDialogDirectResult(message) ? result : (*handled ? 1 : 0);
}

} // namespace

platform::LResult DialogProc(platform::WindowHandle dialog, uint32_t message,
                             platform::WParam wParam, platform::LParam lParam) {
    auto* object =
        reinterpret_cast<Dialog*>(platform::GetWindowSlot(dialog, platform::DialogLong::User));
    if (object == nullptr) {
        // Nothing reaches a handler before initialisation names the object.
        if (message != platform::Msg::InitDialog || lParam == 0)
            return 0;
        object = reinterpret_cast<Dialog*>(lParam);
        platform::SetWindowSlot(dialog, platform::DialogLong::User, lParam);
        object->handle = dialog;
    }

    bool handled = false;
    const platform::LResult result = Dispatch(*object, dialog, message, wParam, lParam, &handled);
    if (platform::IsDialogDirectResult(message))
        return result;

    // A handler may have destroyed the window, as LearningPage::OnExit does; GetHandle is then
    // null and no result is written.
    if (object->GetHandle() != nullptr)
        platform::SetWindowSlot(dialog, platform::DialogLong::MessageResult, result);
    // Comes after the result is stored, because that step still needs handle.
    if (message == platform::Msg::Destroy) {
        platform::SetWindowSlot(dialog, platform::DialogLong::User, 0);
        object->handle = nullptr;
    }
    return 0;
}
