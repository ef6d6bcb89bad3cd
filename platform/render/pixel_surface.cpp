/*
 * Keeps the pixel buffer and one bounding rectangle of what has changed, and converts device edges
 * to surface edges.
 */
#include "platform/render/pixel_surface.h"

#include <algorithm>
#include <cmath>

namespace platform {

void PixelSurface::Resize(int width, int height, double scale) {
    width_ = std::max(0, width);
    height_ = std::max(0, height);
    scale_ = scale > 0 ? scale : 1.0;
    pixels_.assign(static_cast<size_t>(width_) * height_, 0xFFFFFF);
    damage_ = Rect{0, 0, width_, height_};
}

void PixelSurface::AddDamage(const Rect& r) {
    const Rect c{std::max(0, r.left), std::max(0, r.top), std::min(width_, r.right),
                 std::min(height_, r.bottom)};
    if (c.Empty())
        return;
    // An empty rectangle must not join the union, or its zero corner would stretch the damage to
    // the origin.
    if (damage_.Empty())
        damage_ = c;
    else
        damage_ = Rect{std::min(damage_.left, c.left), std::min(damage_.top, c.top),
                       std::max(damage_.right, c.right), std::max(damage_.bottom, c.bottom)};
}

// At scale 1.5, edge 3 gives 4.5 and so 5. The 1e-9 stops a product a hair above a whole number
// from rounding up.
int PixelSurface::ToSurface(int devicePixels) const {
    // Rounded up, so that the device pixel under surface pixel sx is always floor(sx / scale).
    return static_cast<int>(std::ceil(devicePixels * scale_ - 1e-9));
}

Rect PixelSurface::ToSurface(const Rect& r) const {
    return Rect{ToSurface(r.left), ToSurface(r.top), ToSurface(r.right), ToSurface(r.bottom)};
}

} // namespace platform
