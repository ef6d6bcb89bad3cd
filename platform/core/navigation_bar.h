#pragma once
// The navigation bar on row 0: a topmost window that never takes activation and shows the
// active window's title. The system invalidates it when the active window or its title
// changes. The shell adds its done button by replacing the bar's procedure (procedure slot)
// and passing what it leaves to the previous one.

#include "platform/base/handle.h"

namespace platform {

WindowHandle GetNavigationBar();

} // namespace platform
