#pragma once
// Where the device's 240 x 320 screen sits in the window: scaled by the largest factor that
// fits (fractional too), centred, with a plain border around it; and the way back from a
// pointer position to the device pixel under it.

#include "platform/base/handle.h"

namespace platform {

constexpr int DeviceWidth = 240;
constexpr int DeviceHeight = 320;

struct ScreenFit {
    double scale = 1.0; // drawable pixels per device pixel
    int left = 0;       // the screen's place in the drawable, in drawable pixels
    int top = 0;
    int width = 0; // the surface's size in drawable pixels
    int height = 0;
    friend bool operator==(const ScreenFit&, const ScreenFit&) = default;
};

// The screen in a drawable of the given size (the window's size in pixels, which on a high
// resolution display is larger than its size in points).
ScreenFit FitScreen(int drawableWidth, int drawableHeight);

// The device pixel under a drawable pixel; false outside the screen (on the border).
bool DrawableToDevice(const ScreenFit& fit, double x, double y, Point& device);

} // namespace platform
