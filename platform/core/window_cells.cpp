/*
 * Converts between a window's pixels and the rows and columns its content is laid out on, using
 * the current system's layout. An unknown window gives an empty result.
 */
#include "platform/core/window_cells.h"

#include "platform/core/window_internal.h"
#include "platform/render/geometry.h"

namespace platform {

Rect GetClientCells(WindowHandle window) {
    WindowSystem* system = WindowSystem::Current();
    const WindowRecord* record = system ? system->Find(window) : nullptr;
    if (!record)
        return Rect{};
    const Rect cells = internal::ScreenCells(*system, *record);
    return Rect{0, 0, cells.Width(), system->Layout().RowsIn(cells.Height())};
}

Point ClientPixelToCell(WindowHandle window, Point pixel) {
    WindowSystem* system = WindowSystem::Current();
    const WindowRecord* record = system ? system->Find(window) : nullptr;
    if (!record)
        return Point{};
    const Rect screen = internal::ScreenRect(*system, *record);
    const ScreenLayout& layout = system->Layout();
    const Rect cells = layout.FromPixels(screen);
    const Point unit = layout.UnitOfPixel(Point{pixel.x + screen.left, pixel.y + screen.top});
    // Rounds down on both sides of the top edge, where plain division would put units just above
    // it in row 0. With a row height of 16, unit 35 is row 2, -1 and -16 are row -1, and -17 is
    // row -2.
    const int row = unit.y - cells.top;
    return Point{unit.x - cells.left,
                 row >= 0 ? row / layout.RowHeight()
                          : -((-row + layout.RowHeight() - 1) / layout.RowHeight())};
}

} // namespace platform
