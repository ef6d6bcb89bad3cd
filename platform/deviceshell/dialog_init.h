#pragma once
// The record of the shell's dialog initialisation: which fields are valid, the dialog, and
// what the shell does for it. 12 bytes on a 32-bit build; the handle widens it on 64 bits.

#include "platform/base/handle.h"

#include <cstdint>

namespace platform {

namespace DialogInitMask {
constexpr uint32_t Flags = 1; // the flags field is valid
} // namespace DialogInitMask

namespace DialogInitFlag {
constexpr uint32_t DoneButton = 1;     // the title bar shows the done button (command 1)
constexpr uint32_t FullScreen = 4;     // size the dialog to the full screen
constexpr uint32_t InputPanelDown = 8; // hide the input panel and keep it down
} // namespace DialogInitFlag

struct DialogInitRecord {
    uint32_t mask = 0;
    WindowHandle dialog = nullptr;
    uint32_t flags = 0;
};

static_assert(sizeof(void*) != 4 || sizeof(DialogInitRecord) == 12);

} // namespace platform
