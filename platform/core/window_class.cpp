/*
 * Passes class registration and lookup to the current window system; without one, or with a null
 * argument, both report failure.
 */
#include "platform/core/window_class.h"

#include "platform/core/window_system.h"

namespace platform {

uint16_t RegisterClass(const WindowClass* windowClass) {
    WindowSystem* system = WindowSystem::Current();
    if (!system || !windowClass)
        return 0;
    return system->AddClass(*windowClass);
}

bool FindClassInfo(const char16_t* className, WindowClass* out) {
    WindowSystem* system = WindowSystem::Current();
    const ClassRecord* record = system ? system->FindClass(className) : nullptr;
    if (!record || !out)
        return false;
    *out = record->info;
    // AddClass leaves the stored className null, so it is filled in from the record's name.
    out->className = record->name.c_str();
    return true;
}

} // namespace platform
