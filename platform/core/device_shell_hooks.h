#pragma once
// What the shell layer (the navigation bar's done button, menu bars, key bindings) learns from
// the window system and what it may take before the windows do. The window system owns the
// one hooks object; the core knows nothing else of the shell.

#include "platform/base/handle.h"

namespace platform {

struct InputEvent;

class DeviceShellHooks {
public:
    virtual ~DeviceShellHooks() = default;
    // The active window changed, or a top-level window was shown, hidden or destroyed.
    virtual void TopLevelChanged() {}
    // Input before it becomes messages; true when the shell took it.
    virtual bool TakeInput(const InputEvent&) { return false; }
};

} // namespace platform
