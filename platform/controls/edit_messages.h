#pragma once
// Messages and notifications of the edit box.

#include "platform/dialogs/item_messages.h"

#include <cstdint>

namespace platform {

// Sent to the parent in the high word of a command message's first parameter.
namespace EditNotify {
constexpr uint16_t Changed = 768; // the user changed the text (typing, keys, paste)
} // namespace EditNotify

} // namespace platform
