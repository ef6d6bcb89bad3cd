#pragma once
// Helpers shared by the window-system sources (platform-internal).

#include "platform/core/window_system.h"

#include <vector>

namespace platform::internal {

inline WindowSystem* System() {
    return WindowSystem::Current();
}
inline WindowRecord* Record(WindowHandle window) {
    WindowSystem* system = System();
    return system ? system->Find(window) : nullptr;
}

// Tells the shell that the active window or the set of shown top-level windows changed.
inline void TellShell(WindowSystem& system) {
    if (system.shell)
        system.shell->TopLevelChanged();
}

bool IsTopLevel(const WindowSystem& system, const WindowRecord& record);
WindowHandle TopLevelOf(const WindowSystem& system, WindowHandle window);
// Screen pixels of the window's rectangle and the cells it covers.
Rect ScreenRect(const WindowSystem& system, const WindowRecord& record);
Rect ScreenCells(const WindowSystem& system, const WindowRecord& record);
bool VisibleChain(const WindowSystem& system, const WindowRecord& record);

// The screen cells where the window itself shows: inside every ancestor, not under a window
// above it and not under its own visible children. One byte per cell of the grid.
std::vector<uint8_t> VisibleCells(WindowSystem& system, WindowHandle window);

// Every visible window whose cells meet the area repaints (a window appeared, moved or went).
void InvalidateScreenCells(WindowSystem& system, const Rect& cells);
// The window and its visible descendants repaint wholly.
void InvalidateTree(WindowSystem& system, WindowHandle window);

// After the active window went away: activates its owner or the topmost window that can be.
void ActivateAnother(WindowSystem& system, WindowHandle leaving);
// Shows the caret as the grid's cursor when its window has the focus and the cell shows.
void PlaceCursor(WindowSystem& system);
// Raises a top-level window, then the windows it owns above it.
void Raise(WindowSystem& system, WindowHandle window);

} // namespace platform::internal
