#include "platform/gdi/gdi_objects.h"

#include "platform/core/window_system.h"
#include "platform/gdi/device_context.h"

namespace platform {

BrushHandle MakeSolidBrush(ColorRef colour) {
    WindowSystem* system = WindowSystem::Current();
    if (!system)
        return nullptr;
    return system->NewGdiObject(
        GdiObject{GdiObject::Kind::Brush, colour & 0xFFFFFF, false, false, 0});
}

PenHandle MakePen(int style, int, ColorRef colour) {
    WindowSystem* system = WindowSystem::Current();
    if (!system)
        return nullptr;
    return system->NewGdiObject(
        GdiObject{GdiObject::Kind::Pen, colour & 0xFFFFFF, style == PenStyle::Null, false, 0});
}

GraphicsObject StockGraphicsObject(int index) {
    WindowSystem* system = WindowSystem::Current();
    if (!system || index < StockObject::WhiteBrush || index > StockObject::NullPen)
        return nullptr;
    return system->Stock(index);
}

GraphicsObject SelectGraphicsObject(PaintContext dc, GraphicsObject object) {
    WindowSystem* system = WindowSystem::Current();
    DeviceContext* context = system ? system->FindDeviceContext(dc) : nullptr;
    GdiObject* selected = system ? system->FindGdiObject(object) : nullptr;
    if (!context || !selected)
        return nullptr;
    GraphicsObject& slot = selected->kind == GdiObject::Kind::Brush ? context->brush : context->pen;
    const GraphicsObject previous = slot;
    if (GdiObject* old = system->FindGdiObject(previous))
        --old->selected;
    ++selected->selected;
    slot = object;
    return previous;
}

bool DeleteGraphicsObject(GraphicsObject object) {
    WindowSystem* system = WindowSystem::Current();
    GdiObject* found = system ? system->FindGdiObject(object) : nullptr;
    if (!found || found->stock || found->selected > 0)
        return false;
    return system->FreeGdiObject(object);
}

bool GetBrushColour(BrushHandle brush, ColorRef* colour) {
    const uintptr_t value = reinterpret_cast<uintptr_t>(brush);
    // A system colour index plus one stands for that colour's brush.
    if (value > 0 && value <= static_cast<uintptr_t>(SysColour::Count)) {
        if (colour)
            *colour = SystemColour(static_cast<int>(value) - 1);
        return true;
    }
    WindowSystem* system = WindowSystem::Current();
    const GdiObject* found = system ? system->FindGdiObject(brush) : nullptr;
    if (!found || found->kind != GdiObject::Kind::Brush || found->null)
        return false;
    if (colour)
        *colour = found->colour;
    return true;
}

} // namespace platform
