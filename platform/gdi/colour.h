#pragma once
// Colours as the program gives them (red in the low byte) and the system colours.

#include "platform/base/handle.h"
#include "platform/render/cell_grid.h"

#include <cstdint>

namespace platform {

using ColorRef = uint32_t;

constexpr ColorRef MakeRgb(uint8_t r, uint8_t g, uint8_t b) {
    return static_cast<ColorRef>(r) | (static_cast<ColorRef>(g) << 8) |
           (static_cast<ColorRef>(b) << 16);
}
constexpr Rgb ToRgb(ColorRef colour) {
    return Rgb{static_cast<uint8_t>(colour & 0xFF), static_cast<uint8_t>((colour >> 8) & 0xFF),
               static_cast<uint8_t>((colour >> 16) & 0xFF)};
}

namespace SysColour {
constexpr int Desktop = 1;
constexpr int ActiveCaption = 2;
constexpr int Window = 5;
constexpr int WindowText = 8;
constexpr int CaptionText = 9;
constexpr int Highlight = 13;
constexpr int HighlightText = 14;
constexpr int ButtonFace = 15;
constexpr int GrayText = 17;
constexpr int ButtonText = 18;
constexpr int Count = 31;
} // namespace SysColour

ColorRef SystemColour(int index);
// A stock brush of a system colour; never deleted.
BrushHandle SystemColourBrush(int index);

} // namespace platform
