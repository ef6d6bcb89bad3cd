#pragma once
// The dialog window class; the device registers it once for every window system.

namespace platform {

class WindowSystem;

void RegisterDialogClass(WindowSystem& system);

} // namespace platform
