/*
 * Creates, selects and deletes brushes and pens, which live in the current table and are known to
 * callers by handle. Selecting an object raises its use count and lowers that of the one it
 * replaces, and deletion is refused while the count is above zero. A caller therefore selects the
 * previous object back before deleting its own.
 */
#include "platform/gdi/gdi_objects.h"

#include "platform/gdi/device_context.h"
#include "platform/gdi/gdi_table.h"

namespace platform {

BrushHandle MakeSolidBrush(ColorRef colour) {
    GdiTable* table = GdiTable::Current();
    if (!table)
        return nullptr;
    return table->NewObject(GdiObject{GdiObject::Kind::Brush, colour & 0xFFFFFF, false, false, 0});
}

// The width is ignored, and the Null style gives a pen that draws nothing whatever its colour.
PenHandle MakePen(int style, int, ColorRef colour) {
    GdiTable* table = GdiTable::Current();
    if (!table)
        return nullptr;
    return table->NewObject(
        GdiObject{GdiObject::Kind::Pen, colour & 0xFFFFFF, style == PenStyle::Null, false, 0});
}

GraphicsObject StockGraphicsObject(int index) {
    GdiTable* table = GdiTable::Current();
    // Limits callers to the nine fixed objects; the system colour brushes behind them in the same
    // list are not reachable here.
    if (!table || index < StockObject::WhiteBrush || index > StockObject::NullPen)
        return nullptr;
    return table->Stock(index);
}

GraphicsObject SelectGraphicsObject(PaintContext dc, GraphicsObject object) {
    GdiTable* table = GdiTable::Current();
    DeviceContext* context = table ? table->FindDeviceContext(dc) : nullptr;
    GdiObject* selected = table ? table->FindObject(object) : nullptr;
    if (!context || !selected)
        return nullptr;
    GraphicsObject& slot = selected->kind == GdiObject::Kind::Brush ? context->brush : context->pen;
    const GraphicsObject previous = slot;
    // Selecting the object already in the slot takes its count from 1 to 0 and back to 1.
    if (GdiObject* old = table->FindObject(previous))
        --old->selected;
    ++selected->selected;
    slot = object;
    return previous;
}

bool DeleteGraphicsObject(GraphicsObject object) {
    GdiTable* table = GdiTable::Current();
    GdiObject* found = table ? table->FindObject(object) : nullptr;
    if (!found || found->stock || found->selected > 0)
        return false;
    return table->FreeObject(object);
}

bool GetBrushColour(BrushHandle brush, ColorRef* colour) {
    const uintptr_t value = reinterpret_cast<uintptr_t>(brush);
    // A system colour index plus one stands for that colour's brush.
    if (value > 0 && value <= static_cast<uintptr_t>(SysColour::Count)) {
        // Value 16 stands for index 15, ButtonFace, and gives 192, 192, 192 without a table
        // lookup.
        if (colour)
            *colour = SystemColour(static_cast<int>(value) - 1);
        return true;
    }
    GdiTable* table = GdiTable::Current();
    const GdiObject* found = table ? table->FindObject(brush) : nullptr;
    if (!found || found->kind != GdiObject::Kind::Brush || found->null)
        return false;
    if (colour)
        *colour = found->colour;
    return true;
}

} // namespace platform
