#pragma once
// The device: a window system with the dialog class, the controls and the device shell
// installed, as the program and the tests use it. The layers register themselves here, from
// the top, so that no lower layer needs to know the ones above it.

#include "platform/core/window_system.h"

namespace platform {

class Device : public WindowSystem {
public:
    explicit Device(Frontend* frontend = nullptr);
};

} // namespace platform
