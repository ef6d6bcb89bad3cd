#pragma once
// The navigation bar on row 0 as the shell shows it (platform-internal): the active window's
// title at the left and, when that window shows the done button, "[ok]" at the right; a tap on
// it sends command 1 to the window.

#include "platform/base/handle.h"

namespace platform {

// The cells of the done button on row 0.
constexpr int DoneButtonFirstColumn = 75;
constexpr int DoneButtonColumns = 4; // "[ok]"
// Taps from here to the right edge press it.
constexpr int DoneButtonTapColumn = 73;

// Gives the bar the shell's procedure; the core's draws what is left.
void SubclassNavigationBar(WindowHandle bar);

} // namespace platform
