#pragma once
// The help window inside the program, for when no desktop viewer can show the help file: the
// page as text below the navigation bar, with its own key legend on the bottom row. Arrows,
// PgUp/PgDn, Home/End and the wheel scroll; Tab/Shift+Tab pick a link, Enter or a tap follows
// it; Esc or the done button (F2) closes.

#include "platform/base/handle.h"

#include <string>

namespace platform {

class WindowSystem;

inline constexpr char16_t HelpWindowClassName[] = u"HelpWindow";
inline constexpr char16_t HelpWindowTitle[] = u"Varnok Help";

void RegisterHelpWindowClass(WindowSystem& system);

// Shows the page from the HTML file at path, scrolled to anchor (empty: the top). An empty
// path shows that the help file called name was not found. Reuses an open help window.
// Null when no window could be made.
WindowHandle OpenHelpWindow(const std::string& path, const std::string& name,
                            const std::u16string& anchor);

} // namespace platform
