/*
 * Passes requests from pages on to the Shell of the current window system, which holds the done
 * buttons and the input panel; nothing is kept here. Each call looks the shell up afresh and gives
 * false when there is none. ShellInitDialog joins the steps for a dialog: done button, size, then
 * input panel.
 */
#include "platform/deviceshell/shell_services.h"

#include "platform/core/screen_rows.h"
#include "platform/core/styles.h"
#include "platform/core/windows.h"
#include "platform/deviceshell/dialog_init.h"
#include "platform/deviceshell/input_panel.h"
#include "platform/deviceshell/shell.h"
#include "platform/render/geometry.h"

namespace platform {

bool ShellInitDialog(DialogInitRecord* record) {
    Shell* shell = Shell::Current();
    if (!shell || !record || !IsWindow(record->dialog))
        return false;
    // A record whose mask leaves out the flags succeeds with nothing applied, and the input panel
    // is not told of it either.
    if (!(record->mask & DialogInitMask::Flags))
        return true;
    if (record->flags & DialogInitFlag::DoneButton)
        ShellShowDoneButton(record->dialog, 1);
    if (record->flags & DialogInitFlag::FullScreen) {
        // The area between the two bars; a taller terminal's rows go to its lists and boxes.
        PlaceWindow(record->dialog, nullptr, 0, ClientTopPixel, ScreenWidthPixels,
                    CurrentClientBottomPixel() - ClientTopPixel,
                    PositionFlag::NoZOrder | PositionFlag::NoActivate);
        StretchToScreen(record->dialog);
    }
    shell->Panel().ApplyDialogInit(*record);
    return true;
}

bool ShellShowDoneButton(WindowHandle window, int show) {
    Shell* shell = Shell::Current();
    // The button belongs to the top-level window, so a control inside it may be passed as well.
    const WindowHandle top = GetTopLevelWindow(window);
    if (!shell || !top)
        return false;
    shell->SetDoneButton(top, show != 0);
    return true;
}

bool ShowInputPanel(uint32_t state) {
    Shell* shell = Shell::Current();
    return shell && shell->Panel().Show(state);
}

bool QuerySystemParameter(uint32_t action, uint32_t, void* record, uint32_t) {
    Shell* shell = Shell::Current();
    // Other actions are refused before the cast below, which treats record as an InputPanelInfo.
    if (!shell || action != InputPanelAction::Query)
        return false;
    return shell->Panel().Query(static_cast<InputPanelInfo*>(record));
}

} // namespace platform
