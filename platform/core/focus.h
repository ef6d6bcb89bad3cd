#pragma once
// Keyboard focus, activation and the foreground window.

#include "platform/base/handle.h"

namespace platform {

// Gives the keyboard focus to the window (null: to none) and returns the previous focus.
// The window's top-level window is activated first. When that top-level window is hidden,
// the focus is only remembered and given when it is activated.
WindowHandle SetFocus(WindowHandle window);
WindowHandle GetFocus();
// Activates a top-level window (raising it) and returns the previously active one.
WindowHandle ActivateWindow(WindowHandle window);
WindowHandle ActiveWindow();
// Raises and activates the window's top-level window.
bool BringToForeground(WindowHandle window);
WindowHandle ForegroundWindow();

} // namespace platform
