#pragma once
// The static text control: draws its text on the background brush that its parent gives in
// answer to the colour query 312 (CtlColorStatic).

#include "platform/base/handle.h"

#include <cstdint>

namespace platform {

LResult StaticProc(WindowHandle window, uint32_t message, WParam wParam, LParam lParam);

} // namespace platform
