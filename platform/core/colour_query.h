#pragma once
// Answering a control's colour query (Msg::CtlColorStatic, CtlColorButton, ...) without the
// casts between its words and the handles they carry.

#include "platform/base/handle.h"

namespace platform {

// The answer that draws the control's text over fill: the query's context (its wParam) draws
// text without a background of its own, and the brush is returned as the result.
LResult FillUnderText(WParam context, BrushHandle fill);

} // namespace platform
