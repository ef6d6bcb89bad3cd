#pragma once
// Handles and message parameter types of the window system. A window handle is an opaque
// pointer-sized value that encodes a slot and a generation, so a handle of a destroyed window
// never names a later one.

#include <cstdint>

namespace platform {

struct WindowTag;
using WindowHandle = WindowTag*;

using WParam = std::uintptr_t;
using LParam = std::intptr_t;
using LResult = std::intptr_t;

using WindowProcedure = LResult (*)(WindowHandle window, uint32_t message, WParam wParam,
                                    LParam lParam);

// A dialog procedure has the same shape: its result is "handled" (non-zero) or the direct result
// of the few messages that return one.
using DialogProcedure = WindowProcedure;

struct MenuTag;
using MenuHandle = MenuTag*;

struct DeviceContextTag;
using PaintContext = DeviceContextTag*;

struct GdiObjectTag;
using GraphicsObject = GdiObjectTag*;
using BrushHandle = GraphicsObject;
using PenHandle = GraphicsObject;

struct Point {
    int32_t x = 0;
    int32_t y = 0;
    friend bool operator==(const Point&, const Point&) = default;
};

struct Rect {
    int32_t left = 0;
    int32_t top = 0;
    int32_t right = 0;
    int32_t bottom = 0;
    int32_t Width() const { return right - left; }
    int32_t Height() const { return bottom - top; }
    bool Empty() const { return right <= left || bottom <= top; }
    bool Contains(Point p) const {
        return p.x >= left && p.x < right && p.y >= top && p.y < bottom;
    }
    friend bool operator==(const Rect&, const Rect&) = default;
};

} // namespace platform
