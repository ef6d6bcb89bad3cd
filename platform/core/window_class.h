#pragma once
// Window classes: a name, a procedure, extra slots and a background, registered once and
// named when windows are created.

#include "platform/base/handle.h"
#include "platform/system/module.h"

#include <cstdint>

namespace platform {

// A background given as a system colour: the flag plus the colour index plus one.
constexpr uintptr_t SystemColourBackground = 0x40000000;

struct WindowClass {
    uint32_t style = 0;
    WindowProcedure procedure = nullptr;
    int32_t classExtra = 0;
    int32_t windowExtra = 0; // bytes of pointer-sized slots at indices 0, 4, 8, ...
    Instance instance = nullptr;
    const void* icon = nullptr;
    const void* cursor = nullptr;
    uintptr_t background = 0; // a brush handle's value, or SystemColourBackground | (index + 1)
    const char16_t* menuName = nullptr;
    const char16_t* className = nullptr;
    // Whether a window of this class and style takes the rows a taller cell screen adds to
    // its full-screen window (a list, a multi-line box); null for none.
    bool (*growsWithScreen)(uint32_t style) = nullptr;
};

// Returns a non-zero class atom, or 0 when the name is taken or the record is unusable.
uint16_t RegisterClass(const WindowClass* windowClass);
// Copies the class with that name into out; false when there is none.
bool FindClassInfo(const char16_t* className, WindowClass* out);

} // namespace platform
