#pragma once
// The shell services that pages call: the menu bar, the dialog initialisation (done button,
// full-screen sizing, input panel kept down), the done button of a top-level window, the input
// panel and the system-parameter query that describes it.

#include "platform/base/handle.h"

#include <cstdint>

namespace platform {

struct MenuBarRecord;    // platform/deviceshell/menu_bar_record.h
struct DialogInitRecord; // platform/deviceshell/dialog_init.h

// Creates a menu bar from the record's resource (or an empty bar when its flags say so) on the
// record's parent window, and stores the bar's window in the record. False when the resource
// is missing or the parent is not a window.
bool ShellCreateMenuBar(MenuBarRecord* record);

// Applies the record's flags to the dialog: done button, full-screen size, input panel down.
bool ShellInitDialog(DialogInitRecord* record);

// Shows (1) or hides (0) the done button of a top-level window; the button sends command 1.
bool ShellShowDoneButton(WindowHandle window, int show);

// Shows (1) or hides (0) the input panel.
bool ShowInputPanel(uint32_t state);

// The system-parameter query; action 225 fills an InputPanelInfo record
// (platform/deviceshell/input_panel.h) whose size field the caller has set.
bool QuerySystemParameter(uint32_t action, uint32_t param, void* record, uint32_t flags);

} // namespace platform
