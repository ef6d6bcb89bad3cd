#include "platform/gdi/cell_drawing.h"

#include "platform/gdi/device_context.h"
#include "platform/gdi/gdi_table.h"
#include "platform/render/text_cells.h"

#include <algorithm>
#include <string>
#include <utility>

namespace platform {
namespace {

DeviceContext* Context(PaintContext dc) {
    GdiTable* table = GdiTable::Current();
    return table ? table->FindDeviceContext(dc) : nullptr;
}

} // namespace

Rect GetClientCells(PaintContext dc) {
    DeviceContext* c = Context(dc);
    return c ? Rect{0, 0, c->Cells().Width(), c->Cells().Height()} : Rect{};
}

int TextOutCells(PaintContext dc, int column, int row, std::u16string_view text, int maxCells) {
    DeviceContext* c = Context(dc);
    if (!c)
        return 0;
    const Rect& cells = c->Cells();
    const int x = cells.left + column;
    const int y = cells.top + row;
    if (row < 0 || y >= cells.bottom || column < 0)
        return 0;
    int limit = cells.right;
    if (maxCells >= 0)
        limit = std::min(limit, x + maxCells);
    if (x >= limit)
        return 0;
    const std::vector<Glyph> glyphs = TextToGlyphs(text);
    return c->Text(x, y, limit, glyphs, 0, glyphs.size()) - x;
}

void FillCells(PaintContext dc, const Rect& area, ColorRef colour) {
    DeviceContext* c = Context(dc);
    if (!c)
        return;
    const Rect& cells = c->Cells();
    const Rect screen{std::max(cells.left, cells.left + area.left),
                      std::max(cells.top, cells.top + area.top),
                      std::min(cells.right, cells.left + area.right),
                      std::min(cells.bottom, cells.top + area.bottom)};
    c->Fill(screen, ToRgb(colour));
}

void FrameCells(PaintContext dc, const Rect& area) {
    DeviceContext* c = Context(dc);
    if (!c)
        return;
    const Rect& cells = c->Cells();
    // Not clipped here: the box keeps its shape and the context drops what lies outside.
    c->Frame(Rect{cells.left + area.left, cells.top + area.top, cells.left + area.right,
                  cells.top + area.bottom},
             ToRgb(c->textColour));
}

uint8_t SetCellAttributes(PaintContext dc, uint8_t attributes) {
    DeviceContext* c = Context(dc);
    return c ? std::exchange(c->attributes, attributes) : 0;
}

void DrawPopupRow(PaintContext dc, int row, std::u16string_view text, int width, bool lit) {
    CellAttributesScope attributes(dc, lit ? AttrReverse : AttrNone);
    std::u16string padded(text);
    const int used = TextWidthCells(padded);
    if (used < width)
        padded.append(static_cast<size_t>(width - used), u' ');
    TextOutCells(dc, 1, row, padded, width);
}

} // namespace platform
