#pragma once
// The paint cycle: invalid regions, the paint message and begin and end of painting.

#include "platform/core/handle.h"

#include <cstdint>

namespace platform {

struct PaintRecord {
    Hdc dc = nullptr;
    int32_t erase = 0; // the background still needs erasing
    Rect paint;        // client pixels to paint
    int32_t restore = 0;
    int32_t incrementalUpdate = 0;
    uint8_t reserved[32] = {};
};

// Adds the rectangle (null: the whole client area) to the window's invalid region; a null
// window invalidates every window.
bool InvalidateRect(Hwnd window, const Rect* rect, bool erase);
bool ValidateRect(Hwnd window, const Rect* rect);
bool GetUpdateRect(Hwnd window, Rect* rect, bool erase);
// Sends the paint message now when the window has an invalid region.
bool UpdateWindow(Hwnd window);

// Starts painting the invalid region: the context draws only there and only on the cells
// where the window is visible. Sends the erase-background message when erasing was asked.
Hdc BeginPaint(Hwnd window, PaintRecord* paint);
bool EndPaint(Hwnd window, const PaintRecord* paint);
// A context for drawing on the window's visible cells outside the paint message.
Hdc GetDC(Hwnd window);
int ReleaseDC(Hwnd window, Hdc dc);

} // namespace platform
