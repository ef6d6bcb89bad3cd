#pragma once
// The menu bar as a window (platform-internal): a top-level strip on the bottom row that the
// shell shows while its parent's window is active, and the popup window that shows the menu
// that the bar opened.

#include "platform/base/handle.h"
#include "platform/core/window_data.h"
#include "platform/deviceshell/menu_bar_state.h"

#include <string>
#include <vector>

namespace platform {

class WindowSystem;

inline constexpr char16_t MenuBarClassName[] = u"MenuBar";
inline constexpr char16_t MenuPopupClassName[] = u"MenuPopup";

struct MenuBarData : WindowData {
    WindowHandle parent = nullptr; // receives the commands
    MenuBarState state;
    std::vector<std::u16string> captions;
};

MenuBarData* FindMenuBarData(WindowHandle bar);

void RegisterMenuBarClasses(WindowSystem& system);

} // namespace platform
