#pragma once
// The drop-down combo box's requests as calls, each one message, for every caller that fills or
// reads one (the program's pages, the tests).

#include "platform/base/handle.h"

#include <cstdint>

namespace platform {

// Removes every item.
void ComboClear(WindowHandle combo);
// Appends an item; returns its index, or -1.
int32_t ComboAddItem(WindowHandle combo, const char16_t* text);
// Selects the item at index (-1 clears the selection); returns the index, or -1 when there is
// no such item.
int32_t ComboSelectItem(WindowHandle combo, int32_t index);
// The selected item's index, or -1.
int32_t ComboSelectedItem(WindowHandle combo);

} // namespace platform
