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
    return Rect{0, 0, cells.Width(), cells.Height()};
}

Point ClientPixelToCell(WindowHandle window, Point pixel) {
    WindowSystem* system = WindowSystem::Current();
    const WindowRecord* record = system ? system->Find(window) : nullptr;
    if (!record)
        return Point{};
    const Rect screen = internal::ScreenRect(*system, *record);
    const Rect cells = PixelsToCells(screen);
    const Point cell = PixelToCell(Point{pixel.x + screen.left, pixel.y + screen.top});
    return Point{cell.x - cells.left, cell.y - cells.top};
}

} // namespace platform
