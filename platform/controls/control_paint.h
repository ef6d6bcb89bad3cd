#pragma once
// What the controls of this folder share when they paint: the background their parent chooses
// and a repaint when focus or enabled state changes.

#include "platform/base/handle.h"

#include <cstdint>

namespace platform {

// The brush the parent of control answers to the colour query colourMessage (given the paint
// context and the control), or the window colour when the parent gives none.
BrushHandle ParentBrush(WindowHandle control, PaintContext dc, uint32_t colourMessage);

// Fills the client area of window with brush and returns that area.
Rect FillClient(WindowHandle window, PaintContext dc, BrushHandle brush);

// Redraws the whole control, then lets the default procedure handle the message.
LResult RepaintThenDefault(WindowHandle window, uint32_t message, WParam wParam, LParam lParam);

} // namespace platform
