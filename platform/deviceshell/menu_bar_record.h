#pragma once
// The record from which the shell creates a menu bar. 32 bytes on a 32-bit build; the handle
// and instance fields widen it on 64 bits. Field order as the shell reads it.

#include "platform/base/handle.h"
#include "platform/system/module.h"

#include <cstdint>

namespace platform {

namespace MenuBarRecordFlag {
constexpr uint32_t Empty = 1; // a bar without buttons; the resource id is not read
} // namespace MenuBarRecordFlag

struct MenuBarRecord {
    uint32_t size = sizeof(MenuBarRecord);
    WindowHandle parent = nullptr;
    uint32_t flags = 0;
    uint32_t menuBarId = 0;      // menu-bar record resource
    Instance instance = nullptr; // module that holds the resource
    uint32_t bitmapId = 0;
    uint32_t imageCount = 0;
    WindowHandle menuBar = nullptr; // filled in by the shell
};

static_assert(sizeof(void*) != 4 || sizeof(MenuBarRecord) == 32);

// The name the record had first.
using MenuBarCreateRecord = MenuBarRecord;

} // namespace platform
