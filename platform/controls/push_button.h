#pragma once
// The push button: draws its caption on the brush that its parent gives in answer to the
// colour query 309 (CtlColorButton) and sends the parent command (id, 0) when tapped or when
// Space is pressed on it.

#include "platform/base/handle.h"

#include <cstdint>

namespace platform {

LResult ButtonProc(WindowHandle window, uint32_t message, WParam wParam, LParam lParam);

} // namespace platform
