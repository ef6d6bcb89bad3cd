#pragma once
// The default processing of messages that a window procedure leaves alone.

#include "platform/base/handle.h"

#include <cstdint>

namespace platform {

LResult DefaultWindowProcedure(WindowHandle window, uint32_t message, WParam wParam, LParam lParam);

} // namespace platform
