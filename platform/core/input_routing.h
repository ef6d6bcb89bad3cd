#pragma once
// Input events become messages (platform-internal): keys go to the focus, F1 becomes the help
// message to the active window, a click becomes a tap on the window under the cell, a paste
// becomes the paste message with the text on the clipboard.

#include "platform/core/window_system.h"

namespace platform::internal {

void RouteInput(WindowSystem& system, const InputEvent& event);

// The deepest visible window under a screen cell; null over the bare desktop.
WindowHandle WindowAtCell(WindowSystem& system, Point cell);

// The first visible window with an invalid region, parents before children.
WindowHandle FirstInvalidWindow(WindowSystem& system);

} // namespace platform::internal
