#pragma once
// The drop-down list combo box: a one-row box showing the selected item and a drop-down mark,
// and a separate top-most popup list that opens below the box (above it when there is no room
// below). While the popup is open the box tracks input itself: keys move the highlight, Enter
// or a tap on an item takes it, Esc or a tap anywhere else closes it. A change the user makes
// reaches the parent as a command (id, ComboNotify::SelectionChanged); changes made through
// messages (platform/controls/combo_messages.h) send nothing.
//
// The height given at creation is the box and its list together: the box keeps one row and
// the list gets at most the rest.

#include "platform/base/handle.h"
#include "platform/controls/combo_messages.h"

#include <cstdint>

namespace platform {

inline constexpr char16_t ComboPopupClassName[] = u"ComboPopupList";

LResult ComboBoxProc(WindowHandle window, uint32_t message, WParam wParam, LParam lParam);
LResult ComboPopupProc(WindowHandle window, uint32_t message, WParam wParam, LParam lParam);

// The popup of a combo box while it is open, else null.
WindowHandle GetComboPopup(WindowHandle combo);

} // namespace platform
