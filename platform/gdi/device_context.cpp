#include "platform/gdi/device_context.h"

#include "platform/gdi/gdi_objects.h"
#include "platform/render/cell_writer.h"
#include "platform/render/geometry.h"

#include <algorithm>

namespace platform {

DeviceContext::DeviceContext(CellGrid& grid, WindowHandle window, Point clientOrigin, Rect cells,
                             std::vector<uint8_t> clip)
    : brush(StockGraphicsObject(StockObject::WhiteBrush)),
      pen(StockGraphicsObject(StockObject::BlackPen)), textColour(MakeRgb(0, 0, 0)),
      backgroundColour(MakeRgb(255, 255, 255)), backgroundMode(2), grid_(grid), window_(window),
      origin_(clientOrigin), cells_(cells), clip_(std::move(clip)) {}

Rect DeviceContext::ClientToCells(const Rect& client) const {
    return PixelsToCells(Rect{client.left + origin_.x, client.top + origin_.y,
                              client.right + origin_.x, client.bottom + origin_.y});
}

bool DeviceContext::CanDraw(int x, int y) const {
    if (x < 0 || y < 0 || x >= grid_.Width() || y >= grid_.Height())
        return false;
    return clip_[static_cast<size_t>(y) * grid_.Width() + x] != 0;
}

void DeviceContext::Put(int x, int y, char32_t ch, char32_t mark, Rgb fg, Rgb bg, uint8_t attrs) {
    Cell cell;
    cell.ch = ch;
    cell.mark = mark;
    cell.fg = fg;
    cell.bg = bg;
    cell.attrs = attrs;
    WriteNarrow(grid_, x, y, cell);
}

void DeviceContext::Fill(const Rect& screenCells, Rgb colour) {
    const int top = std::max(0, screenCells.top);
    const int bottom = std::min(grid_.Height(), screenCells.bottom);
    const int left = std::max(0, screenCells.left);
    const int right = std::min(grid_.Width(), screenCells.right);
    for (int y = top; y < bottom; ++y)
        for (int x = left; x < right; ++x)
            if (CanDraw(x, y))
                Put(x, y, U' ', 0, grid_.At(x, y).fg, colour, AttrNone);
}

void DeviceContext::Frame(const Rect& r, Rgb colour) {
    if (r.Width() < 2 || r.Height() < 2)
        return;
    auto line = [&](int x, int y, char32_t ch) {
        if (CanDraw(x, y))
            Put(x, y, ch, 0, colour, grid_.At(x, y).bg, AttrNone);
    };
    for (int x = r.left + 1; x < r.right - 1; ++x) {
        line(x, r.top, U'─');
        line(x, r.bottom - 1, U'─');
    }
    for (int y = r.top + 1; y < r.bottom - 1; ++y) {
        line(r.left, y, U'│');
        line(r.right - 1, y, U'│');
    }
    line(r.left, r.top, U'┌');
    line(r.right - 1, r.top, U'┐');
    line(r.left, r.bottom - 1, U'└');
    line(r.right - 1, r.bottom - 1, U'┘');
}

int DeviceContext::Text(int x, int y, int limit, const std::vector<Glyph>& glyphs, size_t first,
                        size_t last, long underline) {
    const Rgb fg = ToRgb(textColour);
    const Rgb bk = ToRgb(backgroundColour);
    const bool opaque = backgroundMode != 1;
    for (size_t i = first; i < last && x < limit; ++i) {
        const Glyph& g = glyphs[i];
        uint8_t attrs = attributes;
        if (static_cast<long>(i) == underline)
            attrs |= AttrUnderline;
        if (g.width == 2) {
            if (x + 1 < limit && CanDraw(x, y) && CanDraw(x + 1, y)) {
                Cell cell;
                cell.ch = g.ch;
                cell.mark = g.mark;
                cell.fg = fg;
                cell.bg = opaque ? bk : grid_.At(x, y).bg;
                cell.attrs = attrs;
                WriteWide(grid_, x, y, cell);
            } else if (CanDraw(x, y)) {
                // Half of a wide character does not fit: a space keeps the column.
                Put(x, y, U' ', 0, fg, opaque ? bk : grid_.At(x, y).bg, attrs);
            }
            x += 2;
            continue;
        }
        if (CanDraw(x, y))
            Put(x, y, g.ch, g.mark, fg, opaque ? bk : grid_.At(x, y).bg, attrs);
        ++x;
    }
    return std::min(x, limit);
}

} // namespace platform
