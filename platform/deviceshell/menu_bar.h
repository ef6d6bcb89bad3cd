#pragma once
// What a program does with a menu bar's live menu, which the bar's message 1426 answers with
// (platform/deviceshell/menu_bar_messages.h).

#include "platform/base/handle.h"

#include <cstdint>

namespace platform {

// Sets (flags with MenuCheck::Checked, 8) or clears (0) the check mark of the item that has
// the command in the menu of a menu bar. Returns the previous state (8 or 0), or -1 when the
// menu is no live menu or no item has the command.
int32_t MarkMenuCommand(MenuHandle menu, uint32_t command, uint32_t flags);

} // namespace platform
