#pragma once
// The edit box's requests as calls, each one message, for the program's pages and the tests
// (its text goes through SetWindowText / SetItemText like any window's).

#include "platform/base/handle.h"

namespace platform {

// Whether the box holds rows of text that it does not show just now.
bool EditHidesRows(WindowHandle box);
// Scrolls the box as the mouse wheel does: notches > 0 towards the start of the text.
void EditTurnWheel(WindowHandle box, int notches);

} // namespace platform
