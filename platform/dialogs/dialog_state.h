#pragma once
// What the window system keeps for a dialog window (platform-internal).

#include "platform/base/handle.h"
#include "platform/core/window_data.h"

namespace platform {

struct DialogState : WindowData {
    bool modal = false;
    bool ended = false;
    LResult result = 0;
    WindowHandle disabledOwner = nullptr; // the owner that the modal run disabled
};

DialogState* FindDialogState(WindowHandle dialog);

} // namespace platform
