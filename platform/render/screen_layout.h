#pragma once
// The units the window system clips, invalidates, hit-tests and lays text out on. On a
// terminal a unit is a cell of the 80 x 24 grid (render/geometry.h maps pixels to cells). A
// front end that shows pixels makes every device pixel of the 240 x 320 screen a unit, and a
// text row LineHeightPixels units tall, so that nothing is squeezed into cells.

#include "platform/base/handle.h"

#include <cstdint>

namespace platform {

enum class ScreenKind : uint8_t { Cells, Pixels };

// One text line of the pixel screen (the templates' font at 11 pixels, as tall as a terminal row is
// in pixels).
constexpr int LineHeightPixels = 12;

class ScreenLayout {
public:
    explicit ScreenLayout(ScreenKind kind = ScreenKind::Cells) : kind_(kind) {}

    ScreenKind Kind() const { return kind_; }
    bool Pixels() const { return kind_ == ScreenKind::Pixels; }
    // The screen's size in units.
    int Width() const;
    int Height() const;
    // Units a text row takes vertically (a column is always one unit across).
    int RowHeight() const { return Pixels() ? LineHeightPixels : 1; }
    // Rows of text that fit in a height of units; a non-empty height holds at least one.
    int RowsIn(int units) const;

    // The units a rectangle of screen pixels covers.
    Rect FromPixels(const Rect& pixels) const;
    // The unit that holds a screen pixel, and the screen pixel a tap on a unit means.
    Point UnitOfPixel(Point pixel) const;
    Point PixelOfUnit(Point unit) const;

private:
    ScreenKind kind_;
};

} // namespace platform
