#pragma once
// Who serves the common dialogs. The window system installs its real dialogs; tests install a
// scripted stand-in. Until one is installed, the save-file dialog is cancelled and a message
// box writes its text to the standard error stream.

#include "platform/commdlg/message_box.h"
#include "platform/commdlg/save_file.h"

namespace platform {

class CommonDialogProvider {
public:
    virtual ~CommonDialogProvider() = default;
    virtual bool AskSaveFileName(SaveFileRecord* record) = 0;
    virtual int ShowMessageBox(WindowHandle owner, const char16_t* text, const char16_t* caption,
                               uint32_t style) = 0;
};

// Installs provider (null restores the default) and returns the one it replaces. The caller
// keeps ownership and removes it before destroying it.
CommonDialogProvider* SetCommonDialogProvider(CommonDialogProvider* provider);

} // namespace platform
