/*
 * Builds a ready window system in one constructor: the base is constructed first, then the dialog
 * and control classes are registered on it, and the shell is installed last.
 */
#include "platform/device/device.h"

#include "platform/controls/control_classes.h"
#include "platform/deviceshell/shell.h"
#include "platform/dialogs/dialog_class.h"

namespace platform {

Device::Device(Frontend* frontend) : WindowSystem(frontend) {
    RegisterDialogClass(*this);
    RegisterStaticClass(*this);
    RegisterButtonClass(*this);
    RegisterEditClass(*this);
    RegisterListViewClass(*this);
    RegisterComboBoxClass(*this);
    RegisterDocumentListClass(*this);
    InstallShell(*this);
}

} // namespace platform
