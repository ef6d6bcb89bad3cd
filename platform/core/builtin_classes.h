#pragma once
// The classes that every window system has from the start (platform-internal). Each control
// kind registers itself here; WindowSystem's constructor calls them in order.

#include "platform/base/handle.h"

namespace platform {

class WindowSystem;

void RegisterSystemClasses(WindowSystem& system); // desktop and navigation bar
void RegisterDialogClass(WindowSystem& system);
void RegisterStaticClass(WindowSystem& system);
void RegisterButtonClass(WindowSystem& system);
void RegisterEditClass(WindowSystem& system);
void RegisterListViewClass(WindowSystem& system);
void RegisterComboBoxClass(WindowSystem& system); // the box and its popup list
void RegisterDocumentListClass(WindowSystem& system);

// Installs the shell layer's hooks (platform/shell) on the system.
void InstallShell(WindowSystem& system);

// Creates the desktop and the navigation bar windows.
void CreateSystemWindows(WindowSystem& system, WindowHandle* desktop, WindowHandle* navigationBar);

} // namespace platform
