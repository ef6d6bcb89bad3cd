#include "platform/frontends/window/screen_fit.h"

#include <algorithm>
#include <cmath>

namespace platform {

namespace {

// A window dragged to nothing still gets a surface that can be drawn.
constexpr double MinimumScale = 0.25;

} // namespace

ScreenFit FitScreen(int drawableWidth, int drawableHeight) {
    const int w = std::max(0, drawableWidth);
    const int h = std::max(0, drawableHeight);
    ScreenFit fit;
    fit.scale = std::max(MinimumScale, std::min(static_cast<double>(w) / DeviceWidth,
                                                static_cast<double>(h) / DeviceHeight));
    // The same rounding as the surface's own (PixelSurface::ToSurface), so that the last
    // device pixel ends at the surface's edge.
    fit.width = static_cast<int>(std::lround(DeviceWidth * fit.scale));
    fit.height = static_cast<int>(std::lround(DeviceHeight * fit.scale));
    fit.left = std::max(0, (w - fit.width) / 2);
    fit.top = std::max(0, (h - fit.height) / 2);
    return fit;
}

bool DrawableToDevice(const ScreenFit& fit, double x, double y, Point& device) {
    const double dx = std::floor((x - fit.left) / fit.scale);
    const double dy = std::floor((y - fit.top) / fit.scale);
    if (dx < 0 || dy < 0 || dx >= DeviceWidth || dy >= DeviceHeight)
        return false;
    device = Point{static_cast<int>(dx), static_cast<int>(dy)};
    return true;
}

} // namespace platform
