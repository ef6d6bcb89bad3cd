/*
 * Reads the current system's endRequested flag; without a system it answers false.
 */
#include "platform/core/session_end.h"

#include "platform/core/window_system.h"

namespace platform {

bool EndRequestedFromOutside() {
    const WindowSystem* system = WindowSystem::Current();
    return system != nullptr && system->endRequested;
}

} // namespace platform
