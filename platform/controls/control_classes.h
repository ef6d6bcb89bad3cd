#pragma once
// Each control kind registers its class; the device does it once for every window system.

namespace platform {

class WindowSystem;

void RegisterStaticClass(WindowSystem& system);
void RegisterButtonClass(WindowSystem& system);
void RegisterEditClass(WindowSystem& system);
void RegisterListViewClass(WindowSystem& system);
void RegisterComboBoxClass(WindowSystem& system); // the box and its popup list
void RegisterDocumentListClass(WindowSystem& system);

} // namespace platform
