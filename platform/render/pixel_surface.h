#pragma once
// The screen as pixels, for a front end that draws the device's screen in a window. The
// window system lays out in the device's 240 x 320 pixels; the surface holds them scaled by
// `scale` (twice by default), so text is rasterised at the size it is shown and stays crisp.

#include "platform/base/handle.h"
#include "platform/render/cell_grid.h"

#include <cstdint>
#include <vector>

namespace platform {

class PixelSurface {
public:
    // width and height in surface pixels; scale = surface pixels per device pixel.
    void Resize(int width, int height, double scale);
    int Width() const { return width_; }
    int Height() const { return height_; }
    double Scale() const { return scale_; }

    // 0x00RRGGBB per pixel, rows top to bottom.
    uint32_t* Row(int y) { return pixels_.data() + static_cast<size_t>(y) * width_; }
    const uint32_t* Row(int y) const { return pixels_.data() + static_cast<size_t>(y) * width_; }
    uint32_t At(int x, int y) const { return Row(y)[x]; }

    // Surface pixels changed since the front end last showed them (empty when none).
    const Rect& Damage() const { return damage_; }
    void AddDamage(const Rect& surfacePixels);
    void ClearDamage() { damage_ = Rect{}; }

    // The caret of the focused edit box, in device pixels: a bar from (x, y) down `height`.
    struct Caret {
        bool visible = false;
        int x = 0;
        int y = 0;
        int height = 0;
        friend bool operator==(const Caret&, const Caret&) = default;
    };
    void SetCaret(const Caret& caret) { caret_ = caret; }
    const Caret& GetCaret() const { return caret_; }

    // Surface pixels of a device pixel edge: the same rounding everywhere keeps adjacent
    // rectangles adjacent.
    int ToSurface(int devicePixels) const;
    Rect ToSurface(const Rect& devicePixels) const;

private:
    int width_ = 0;
    int height_ = 0;
    double scale_ = 1.0;
    std::vector<uint32_t> pixels_;
    Rect damage_;
    Caret caret_;
};

inline uint32_t PackRgb(Rgb c) {
    return (static_cast<uint32_t>(c.r) << 16) | (static_cast<uint32_t>(c.g) << 8) | c.b;
}
inline Rgb UnpackRgb(uint32_t p) {
    return Rgb{static_cast<uint8_t>(p >> 16), static_cast<uint8_t>(p >> 8),
               static_cast<uint8_t>(p)};
}

} // namespace platform
