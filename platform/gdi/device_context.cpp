/*
 * Holds the drawing state for one window and passes drawing on to the target with that state
 * attached. Callers convert client pixels or layout rows to screen units first, then call Fill,
 * Frame or Text. The clip and the text look are built anew for each call, so a changed colour or
 * mode affects later drawing alone.
 */
#include "platform/gdi/device_context.h"

#include "platform/gdi/gdi_objects.h"

namespace platform {

DeviceContext::DeviceContext(DrawTarget& target, WindowHandle window, Point clientOrigin,
                             Rect units, std::vector<uint8_t> clip)
    : brush(StockGraphicsObject(StockObject::WhiteBrush)),
      pen(StockGraphicsObject(StockObject::BlackPen)), textColour(MakeRgb(0, 0, 0)),
      backgroundColour(MakeRgb(255, 255, 255)), backgroundMode(2), target_(target), window_(window),
      origin_(clientOrigin), cells_(units), clip_(std::move(clip)) {}

UnitClip DeviceContext::Clip() const {
    // The mask is indexed by screen width, so clip_ needs width times height bytes. The result
    // points into this context and must not outlive it.
    return UnitClip{&clip_, Layout().Width(), Layout().Height()};
}

Rect DeviceContext::ClientToCells(const Rect& client) const {
    return Layout().FromPixels(Rect{client.left + origin_.x, client.top + origin_.y,
                                    client.right + origin_.x, client.bottom + origin_.y});
}

Rect DeviceContext::LayoutCells() const {
    return Rect{0, 0, cells_.Width(), Layout().RowsIn(cells_.Height())};
}

Rect DeviceContext::LayoutToUnits(const Rect& r) const {
    // With rows 16 units high, cells_.top 32 and lineOffset 4, layout row 2 starts at 32 + 4 + 32
    // = 68; columns are single units and need no scaling.
    const int h = Layout().RowHeight();
    return Rect{cells_.left + r.left, cells_.top + lineOffset + r.top * h, cells_.left + r.right,
                cells_.top + lineOffset + r.bottom * h};
}

void DeviceContext::Fill(const Rect& screenUnits, Rgb colour) {
    target_.Fill(screenUnits, colour, Clip());
}

void DeviceContext::Frame(const Rect& r, Rgb colour) {
    target_.Frame(r, colour, Clip());
}

int DeviceContext::Text(int x, int y, int limit, const std::vector<Glyph>& glyphs, size_t first,
                        size_t last, long underline) {
    const TextLook look{ToRgb(textColour), ToRgb(backgroundColour), backgroundMode != 1,
                        attributes};
    return target_.Text(x, y, limit, glyphs, first, last, underline, look, Clip());
}

} // namespace platform
