/*
 * Maps system colour indexes to fixed colours and to the current table's ready-made brushes for
 * them; an index without a case of its own gives white.
 */
#include "platform/gdi/colour.h"

#include "platform/gdi/gdi_table.h"

namespace platform {

ColorRef SystemColour(int index) {
    switch (index) {
    case SysColour::Desktop:
        return MakeRgb(255, 255, 255);
    case SysColour::ActiveCaption:
        return MakeRgb(0, 0, 128);
    case SysColour::CaptionText:
    case SysColour::HighlightText:
        return MakeRgb(255, 255, 255);
    case SysColour::Highlight:
        return MakeRgb(0, 0, 128);
    case SysColour::ButtonFace:
        return MakeRgb(192, 192, 192);
    case SysColour::GrayText:
        return MakeRgb(128, 128, 128);
    case SysColour::WindowText:
    case SysColour::ButtonText:
        return MakeRgb(0, 0, 0);
    case SysColour::Window:
    default:
        return MakeRgb(255, 255, 255);
    }
}

BrushHandle SystemColourBrush(int index) {
    GdiTable* table = GdiTable::Current();
    if (!table || index < 0 || index >= SysColour::Count)
        return nullptr;
    // The table's stock list holds nine brushes and pens before the system colours, so ButtonFace
    // (15) is entry 24. Unchecked, index -1 would give entry 8, a pen.
    return table->Stock(9 + index);
}

} // namespace platform
