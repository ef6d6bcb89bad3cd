/*
 * Runs a dialog from a template resource, either modal or modeless, and passes the object itself
 * to DialogProc as the creation parameter. Modeless dialogs are entered in ModelessList, where the
 * message loop finds them to offer them their messages; the destructor takes them out again. The
 * modal field, set by whichever method opens the dialog, decides that.
 */
#include "framework/dialog.h"

#include "framework/app_base.h"
#include "framework/modeless_list.h"
#include "platform/core/styles.h"
#include "platform/dialogs/dialogs.h"

Dialog::~Dialog() {
    // Done before the window is destroyed, so that the list does not keep a dead handle.
    if (modal == 0)
        ModelessList.Remove(handle);
    // The window goes while this object is still a Dialog, so its last messages reach a
    // complete object.
    DestroyAttachedWindow();
}

void Dialog::OnCancel() {
    platform::EndDialog(handle, DialogCancelId);
}

void Dialog::OnOK() {
    platform::EndDialog(handle, DialogOkId);
}

platform::LResult Dialog::DoModal(uint16_t id, platform::WindowHandle owner) {
    modal = 1;
    templateId = id;
    // Without an owner given, the main window takes that part, if there is one yet.
    if (owner == nullptr && TheApp != nullptr && TheApp->mainWindow != nullptr)
        owner = TheApp->mainWindow->GetHandle();
    const platform::Instance module = ProgramModule();
    const platform::DialogTemplate* found = platform::FindDialogTemplate(module, id);
    if (found == nullptr)
        return -1; // what the platform answers when no dialog was made
    return platform::RunModalFromTemplate(module, found, owner, DialogProc,
                                          reinterpret_cast<platform::LParam>(this));
}

bool Dialog::CreateModeless(uint16_t id, platform::WindowHandle owner,
                            platform::Instance instance) {
    modal = 0;
    templateId = id;
    if (instance == nullptr)
        instance = ProgramModule();
    const platform::DialogTemplate* found = platform::FindDialogTemplate(instance, id);
    const platform::WindowHandle dialog =
        found != nullptr
            ? platform::CreateDialogFromTemplate(instance, found, owner, DialogProc,
                                                 reinterpret_cast<platform::LParam>(this))
            : nullptr;
    ModelessList.Add(dialog);
    // A window alone is not enough: handle must also have been set to it during the create call,
    // or the object is not attached to its dialog.
    return dialog != nullptr && dialog == handle;
}
