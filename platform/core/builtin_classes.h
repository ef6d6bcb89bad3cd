#pragma once
// The classes and windows that every window system has from the start (platform-internal). The
// layers above add theirs when the device is assembled (platform/device/device.h).

#include "platform/base/handle.h"

namespace platform {

class WindowSystem;

void RegisterSystemClasses(WindowSystem& system); // desktop and navigation bar

// Creates the desktop and the navigation bar windows.
void CreateSystemWindows(WindowSystem& system, WindowHandle* desktop, WindowHandle* navigationBar);

} // namespace platform
