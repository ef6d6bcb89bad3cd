#pragma once
// The paint cycle: invalid regions, the paint message and begin and end of painting.

#include "platform/base/handle.h"

#include <cstdint>

namespace platform {

struct PaintRecord {
    PaintContext dc = nullptr;
    int32_t erase = 0; // the background still needs erasing
    Rect paint;        // client pixels to paint
    int32_t restore = 0;
    int32_t incrementalUpdate = 0;
    uint8_t reserved[32] = {};
};

// Adds the rectangle (null: the whole client area) to the window's invalid region; a null
// window invalidates every window.
bool InvalidateArea(WindowHandle window, const Rect* rect, bool erase);
bool ValidateArea(WindowHandle window, const Rect* rect);
bool PendingPaintArea(WindowHandle window, Rect* rect, bool erase);
// Sends the paint message now when the window has an invalid region.
bool PaintNow(WindowHandle window);

// Starts painting the invalid region: the context draws only there and only on the cells
// where the window is visible. Sends the erase-background message when erasing was asked.
PaintContext StartPainting(WindowHandle window, PaintRecord* paint);
bool FinishPainting(WindowHandle window, const PaintRecord* paint);
// A context for drawing on the window's visible cells outside the paint message.
PaintContext AcquirePaintContext(WindowHandle window);
int ReleasePaintContext(WindowHandle window, PaintContext dc);

} // namespace platform
