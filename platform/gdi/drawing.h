#pragma once
// Drawing through a device context: colours, background mode, rectangles and text. Positions
// are the window's client pixels; what they cover is drawn in cells.

#include "platform/base/handle.h"
#include "platform/gdi/colour.h"

#include <cstdint>

namespace platform {

namespace BackgroundMode {
constexpr int Transparent = 1;
constexpr int Opaque = 2;
} // namespace BackgroundMode

namespace TextFormat {
constexpr uint32_t Left = 0x0000;
constexpr uint32_t Center = 0x0001;
constexpr uint32_t Right = 0x0002;
constexpr uint32_t VCenter = 0x0004;
constexpr uint32_t Bottom = 0x0008;
constexpr uint32_t WordBreak = 0x0010;
constexpr uint32_t SingleLine = 0x0020;
constexpr uint32_t NoPrefix = 0x0800;
} // namespace TextFormat

// Each returns the previous value (0 for an unknown context).
int SetBackgroundMode(PaintContext dc, int mode);
int CurrentBackgroundMode(PaintContext dc);
ColorRef SetTextColour(PaintContext dc, ColorRef colour);
ColorRef SetBackgroundColour(PaintContext dc, ColorRef colour);

// Fills the rectangle with the selected brush and outlines it with the selected pen.
bool Rectangle(PaintContext dc, int left, int top, int right, int bottom);
// Fills the rectangle with the brush; the pen is not used.
bool FillRect(PaintContext dc, const Rect* rect, BrushHandle brush);
// Outlines the rectangle with the brush's colour, one unit thick.
bool FrameRect(PaintContext dc, const Rect* rect, BrushHandle brush);
bool WriteTextAt(PaintContext dc, int x, int y, const char16_t* text, int count);
// Draws the text in the rectangle with the format flags; count -1 reads up to the NUL.
// Returns the height of the text drawn in pixels.
int DrawText(PaintContext dc, const char16_t* text, int count, Rect* rect, uint32_t format);

} // namespace platform
