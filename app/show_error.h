#pragma once
// The one way the program reports a failure of its course files: a message box with a text of
// its string table (resources/string_ids.h).

#include <cstdint>

// Shows the program's string stringId in a box without owner, captioned "Varnok", with an OK
// button, and waits until it is closed.
void ShowError(uint32_t stringId);
