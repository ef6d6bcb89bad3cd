/*
 * Lays text, fills and boxes out in client-area columns and rows and passes them on in screen
 * units. Each drawing call finds its context by handle, converts layout cells with LayoutToUnits
 * and draws through the context, while the width functions ask the current table's target
 * directly. Without a context nothing is drawn; without a target, widths are counted in character
 * cells.
 */
#include "platform/gdi/cell_drawing.h"

#include "platform/gdi/device_context.h"
#include "platform/gdi/gdi_table.h"
#include "platform/render/char_width.h"
#include "platform/render/geometry.h"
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
    return c ? c->LayoutCells() : Rect{};
}

int TextOutCells(PaintContext dc, int column, int row, std::u16string_view text, int maxCells) {
    DeviceContext* c = Context(dc);
    if (!c)
        return 0;
    const Rect& cells = c->Cells();
    const Rect line = c->LayoutToUnits(Rect{column, row, column, row + 1});
    const int x = line.left;
    // The row is checked against the client area's height, but the column only for being negative;
    // one too far right ends at the limit test below.
    if (row < 0 || row >= c->LayoutCells().bottom || column < 0)
        return 0;
    // The limit is a screen position, not a count: with x = 40 and cells.right = 45, a maxCells of
    // 10 leaves it at 45 and a maxCells of 3 makes it 43.
    int limit = cells.right;
    if (maxCells >= 0)
        limit = std::min(limit, x + maxCells);
    if (x >= limit)
        return 0;
    std::vector<Glyph> glyphs = TextToGlyphs(text);
    // Measured with the context's attributes, so bold text advances by bold widths.
    c->MeasureGlyphs(glyphs);
    return c->Text(x, line.top, limit, glyphs, 0, glyphs.size()) - x;
}

std::u16string CutToWidth(std::u16string_view text, int width) {
    if (TextWidthUnits(text) <= width)
        return std::u16string(text);
    constexpr std::u16string_view Ellipsis = u"\u2026";
    // With a width of 10 and a mark one unit wide, 9 units are left for text. If not even the mark
    // fits, the result is empty.
    const int room = width - TextWidthUnits(Ellipsis);
    if (room < 0)
        return {};
    // The longest run of whole characters (each with its marks) that leaves room for the mark.
    size_t keep = 0;
    for (size_t i = 0; i < text.size();) {
        size_t next = i + 1;
        // A high surrogate takes the next unit along, so the cut cannot split a pair.
        if (next < text.size() && text[i] >= 0xD800 && text[i] < 0xDC00)
            ++next;
        while (next < text.size()) {
            const char32_t c = text[next];
            // A surrogate starts the next character, whatever width CharWidth gives for half a
            // pair.
            if (CharWidth(c) != 0 || (c >= 0xD800 && c < 0xE000))
                break;
            ++next; // a combining mark rides on the character before it
        }
        // Measures the whole prefix, as that is what would be kept. If the first character is
        // already too wide, keep stays 0 and only the mark is returned.
        if (TextWidthUnits(text.substr(0, next)) > room)
            break;
        keep = next;
        i = next;
    }
    return std::u16string(text.substr(0, keep)) + std::u16string(Ellipsis);
}

int TextOutBefore(PaintContext dc, int end, int row, std::u16string_view text) {
    // The width gives both the start and the cap: text 12 units wide with end 80 starts at column
    // 68. Text wider than end gets a negative column, and TextOutCells writes nothing.
    const int width = TextWidthUnits(text);
    return TextOutCells(dc, end - width, row, text, width);
}

void FillCells(PaintContext dc, const Rect& area, ColorRef colour) {
    DeviceContext* c = Context(dc);
    if (!c)
        return;
    const Rect& cells = c->Cells();
    const Rect units = c->LayoutToUnits(area);
    // An area wholly outside the window becomes an empty or inverted rectangle here, which
    // PixelTarget's fill skips.
    const Rect screen{std::max(cells.left, units.left), std::max(cells.top, units.top),
                      std::min(cells.right, units.right), std::min(cells.bottom, units.bottom)};
    c->Fill(screen, ToRgb(colour));
}

void FrameCells(PaintContext dc, const Rect& area) {
    DeviceContext* c = Context(dc);
    if (!c)
        return;
    // Not clipped here: the box keeps its shape and the context drops what lies outside.
    c->Frame(c->LayoutToUnits(area), ToRgb(c->textColour));
}

int TextWidthUnits(std::u16string_view text) {
    GdiTable* table = GdiTable::Current();
    if (!table || !table->target || !table->target->Layout().Pixels())
        return TextWidthCells(text);
    std::vector<Glyph> glyphs = TextToGlyphs(text);
    // Measured without attributes, so this is the regular weight's width even while a context has
    // bold set.
    table->target->Measure(glyphs, AttrNone);
    int width = 0;
    for (const Glyph& g : glyphs)
        width += g.width;
    return width;
}

int CharWidthUnits(char32_t ch) {
    GdiTable* table = GdiTable::Current();
    return table && table->target ? table->target->CharWidth(ch) : CharWidth(ch);
}

int TextWidthColumns(std::u16string_view text) {
    if (!ScreenShowsPixels())
        return TextWidthCells(text);
    // Rounds up to whole columns: with 8 pixels to a column, 17 pixels would need (17 + 7) / 8 =
    // 3.
    return (TextWidthUnits(text) + PixelsPerColumn - 1) / PixelsPerColumn;
}

int ColumnsToUnits(int columns) {
    return ScreenShowsPixels() ? columns * PixelsPerColumn : columns;
}

bool ScreenShowsPixels() {
    GdiTable* table = GdiTable::Current();
    return table && table->target && table->target->Layout().Pixels();
}

int SetLineOffset(PaintContext dc, int units) {
    DeviceContext* c = Context(dc);
    return c ? std::exchange(c->lineOffset, units) : 0;
}

uint8_t SetCellAttributes(PaintContext dc, uint8_t attributes) {
    DeviceContext* c = Context(dc);
    return c ? std::exchange(c->attributes, attributes) : 0;
}

void DrawPopupRow(PaintContext dc, int row, std::u16string_view text, int width, bool lit) {
    // Set before any text is measured or drawn; the scope puts the old attributes back on each
    // return path.
    CellAttributesScope attributes(dc, lit ? AttrReverse : AttrNone);
    if (ScreenShowsPixels()) {
        // Proportional text: the rest of the row is filled rather than padded with spaces.
        DeviceContext* c = Context(dc);
        if (!c)
            return;
        const int used = TextOutCells(dc, 1, row, text, width);
        // With width 100 and 60 units used, columns 61 to 100 are filled. A lit row takes the text
        // colour, because reversing swaps the colours behind the text too.
        if (used < width)
            FillCells(dc, Rect{1 + used, row, 1 + width, row + 1},
                      lit ? c->textColour : c->backgroundColour);
        return;
    }
    std::u16string padded(text);
    const int used = TextWidthCells(padded);
    // Padding counts cells, not characters: four characters of two cells each in a width of 10 get
    // two spaces.
    if (used < width)
        padded.append(static_cast<size_t>(width - used), u' ');
    TextOutCells(dc, 1, row, padded, width);
}

} // namespace platform
