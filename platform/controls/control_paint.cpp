/*
 * Shared painting steps for controls: the parent is asked for a background brush, the client area
 * is filled with it, and a state change marks the control for repainting.
 */
#include "platform/controls/control_paint.h"

#include "platform/core/default_proc.h"
#include "platform/core/message_loop.h"
#include "platform/core/paint.h"
#include "platform/core/windows.h"
#include "platform/gdi/colour.h"
#include "platform/gdi/drawing.h"

namespace platform {

BrushHandle ParentBrush(WindowHandle control, PaintContext dc, uint32_t colourMessage) {
    // The query is sent while the control paints, so the parent can also set colours on the same
    // paint context before any text is drawn.
    auto brush = reinterpret_cast<BrushHandle>(SendMessage(GetParent(control), colourMessage,
                                                           reinterpret_cast<WParam>(dc),
                                                           reinterpret_cast<LParam>(control)));
    return brush ? brush : SystemColourBrush(SysColour::Window);
}

Rect FillClient(WindowHandle window, PaintContext dc, BrushHandle brush) {
    Rect client;
    ClientRect(window, &client);
    FillRect(dc, &client, brush);
    return client;
}

LResult RepaintThenDefault(WindowHandle window, uint32_t message, WParam wParam, LParam lParam) {
    InvalidateArea(window, nullptr, true);
    return DefaultWindowProcedure(window, message, wParam, lParam);
}

} // namespace platform
