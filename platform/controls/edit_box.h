#pragma once
// The edit box window: single or multi-line text from the edit model, typed characters,
// editing keys, pasting, taps that place the caret, texts set and read through messages
// 12 / 13 / 14, and the change notification (command with EditNotify::Changed) to the parent.
// It asks the parent for its colours with 307 (CtlColorEdit), or with 312 (CtlColorStatic)
// when disabled or read-only.

#include "platform/base/handle.h"
#include "platform/controls/edit_messages.h"

#include <cstdint>

namespace platform {

LResult EditProc(WindowHandle window, uint32_t message, WParam wParam, LParam lParam);

} // namespace platform
