/*
 * Makes text drawn later let the fill show through, and returns the brush as the message result.
 */
#include "platform/core/colour_query.h"

#include "platform/gdi/drawing.h"

namespace platform {

LResult FillUnderText(WParam context, BrushHandle fill) {
    SetBackgroundMode(reinterpret_cast<PaintContext>(context), BackgroundMode::Transparent);
    return reinterpret_cast<LResult>(fill);
}

} // namespace platform
