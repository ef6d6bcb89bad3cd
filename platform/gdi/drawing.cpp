/*
 * Carries out drawing calls that name a context by handle. A call looks the handle up in the
 * current table, converts client pixels to screen units and hands fills, outlines or glyph runs to
 * the context; an unknown handle makes it return 0 or false without drawing. Text is first turned
 * into glyphs and measured in the target's units, since wrapping and alignment add up glyph
 * widths. DrawText then goes from marks to lines, to rows, to positions.
 */
#include "platform/gdi/drawing.h"

#include "platform/gdi/device_context.h"
#include "platform/gdi/gdi_objects.h"
#include "platform/gdi/gdi_table.h"
#include "platform/render/geometry.h"
#include "platform/render/text_cells.h"

#include <string>
#include <utility>
#include <vector>

namespace platform {
namespace {

DeviceContext* Context(PaintContext dc) {
    GdiTable* table = GdiTable::Current();
    return table ? table->FindDeviceContext(dc) : nullptr;
}

bool PenColour(PenHandle pen, ColorRef* colour) {
    GdiTable* table = GdiTable::Current();
    // A null pen counts as no colour, so the caller skips the outline; a brush handle in the pen's
    // place fails the kind test too.
    const GdiObject* found = table ? table->FindObject(pen) : nullptr;
    if (!found || found->kind != GdiObject::Kind::Pen || found->null)
        return false;
    *colour = found->colour;
    return true;
}

size_t Length(const char16_t* text, int count) {
    if (count >= 0)
        return static_cast<size_t>(count);
    size_t n = 0;
    while (text[n])
        ++n;
    return n;
}

// Removes the mnemonic marks: "&x" underlines x, "&&" is one "&".
std::u16string StripPrefix(std::u16string_view text, long* underlineSource) {
    std::u16string out;
    *underlineSource = -1;
    for (size_t i = 0; i < text.size(); ++i) {
        // A lone mark at the very end has nothing to underline and is kept as text.
        if (text[i] == u'&' && i + 1 < text.size()) {
            ++i;
            // Positions count the stripped text and the first mark wins: "A && &B" becomes "A & B"
            // with underline position 4.
            if (text[i] != u'&' && *underlineSource < 0)
                *underlineSource = static_cast<long>(out.size());
        }
        out.push_back(text[i]);
    }
    return out;
}

using Span = std::pair<size_t, size_t>; // glyph range [first, last)

int SpanWidth(const std::vector<Glyph>& g, Span s) {
    int w = 0;
    for (size_t i = s.first; i < s.second; ++i)
        w += g[i].width;
    return w;
}

// Breaks one line of glyphs into rows no wider than width, at spaces where it can.
void Wrap(const std::vector<Glyph>& g, Span line, int width, std::vector<Span>& rows) {
    size_t start = line.first;
    // An empty line still takes a row, which keeps blank lines in the drawn text.
    if (start == line.second) {
        rows.push_back(line);
        return;
    }
    while (start < line.second) {
        int used = 0;
        size_t end = start, lastSpace = line.second;
        while (end < line.second && used + g[end].width <= width) {
            if (g[end].ch == U' ')
                lastSpace = end;
            used += g[end].width;
            ++end;
        }
        if (end == line.second) {
            rows.push_back({start, end});
            break;
        }
        // With width 6, "one two three" stops inside "two", goes back to the space at 3 and ends
        // up as "one", "two", "three". With width 7 the glyph that does not fit is itself a space,
        // so "one two" stays whole.
        if (end == start)
            end = start + 1; // a character wider than the row still moves on
        else if (lastSpace != line.second && lastSpace > start && g[end].ch != U' ')
            end = lastSpace;
        rows.push_back({start, end});
        start = end;
        // Spaces after the break are dropped, so the next row does not start indented; if nothing
        // but spaces is left, no further row is made.
        while (start < line.second && g[start].ch == U' ')
            ++start;
    }
}

} // namespace

int SetBackgroundMode(PaintContext dc, int mode) {
    DeviceContext* c = Context(dc);
    if (!c || (mode != BackgroundMode::Transparent && mode != BackgroundMode::Opaque))
        return 0;
    return std::exchange(c->backgroundMode, mode);
}

int CurrentBackgroundMode(PaintContext dc) {
    DeviceContext* c = Context(dc);
    return c ? c->backgroundMode : 0;
}

ColorRef SetTextColour(PaintContext dc, ColorRef colour) {
    DeviceContext* c = Context(dc);
    return c ? std::exchange(c->textColour, colour & 0xFFFFFF) : 0;
}

ColorRef SetBackgroundColour(PaintContext dc, ColorRef colour) {
    DeviceContext* c = Context(dc);
    return c ? std::exchange(c->backgroundColour, colour & 0xFFFFFF) : 0;
}

bool Rectangle(PaintContext dc, int left, int top, int right, int bottom) {
    DeviceContext* c = Context(dc);
    if (!c)
        return false;
    const Rect cells = c->ClientToCells(Rect{left, top, right, bottom});
    ColorRef colour;
    // The fill goes first so that the outline ends up over its edge; a null brush or pen just
    // leaves its part out.
    if (GetBrushColour(c->brush, &colour))
        c->Fill(cells, ToRgb(colour));
    if (PenColour(c->pen, &colour))
        c->Frame(cells, ToRgb(colour));
    return true;
}

bool FillRect(PaintContext dc, const Rect* rect, BrushHandle brush) {
    DeviceContext* c = Context(dc);
    ColorRef colour;
    if (!c || !rect || !GetBrushColour(brush, &colour))
        return false;
    c->Fill(c->ClientToCells(*rect), ToRgb(colour));
    return true;
}

bool FrameRect(PaintContext dc, const Rect* rect, BrushHandle brush) {
    DeviceContext* c = Context(dc);
    ColorRef colour;
    if (!c || !rect || !GetBrushColour(brush, &colour))
        return false;
    c->Frame(c->ClientToCells(*rect), ToRgb(colour));
    return true;
}

bool WriteTextAt(PaintContext dc, int x, int y, const char16_t* text, int count) {
    DeviceContext* c = Context(dc);
    if (!c || !text)
        return false;
    std::vector<Glyph> glyphs = TextToGlyphs(std::u16string_view(text, Length(text, count)));
    c->MeasureGlyphs(glyphs);
    const Point origin = c->ClientOrigin();
    const Point unit = c->Layout().UnitOfPixel(Point{origin.x + x, origin.y + y});
    c->Text(unit.x, unit.y, c->Layout().Width(), glyphs, 0, glyphs.size());
    return true;
}

int DrawText(PaintContext dc, const char16_t* text, int count, Rect* rect, uint32_t format) {
    DeviceContext* c = Context(dc);
    if (!c || !text || !rect)
        return 0;
    std::u16string_view source(text, Length(text, count));
    long underlineSource = -1;
    // Declared outside the block because source goes on viewing it until the glyphs are made.
    std::u16string stripped;
    if (!(format & TextFormat::NoPrefix)) {
        stripped = StripPrefix(source, &underlineSource);
        source = stripped;
    }
    const Rect cells = c->ClientToCells(*rect);
    const int width = cells.Width();
    if (width <= 0 || cells.Height() <= 0)
        return 0;

    // Lines: split at line breaks unless the text is one line; the breaks themselves are not
    // drawn.
    std::vector<Glyph> glyphs;
    std::vector<Span> lines;
    if (format & TextFormat::SingleLine) {
        glyphs = TextToGlyphs(source);
        c->MeasureGlyphs(glyphs);
        lines.push_back({0, glyphs.size()});
    } else {
        size_t start = 0;
        // The index runs one past the end so that the last line is closed too: "ab\r\ncd" gives
        // "ab" and "cd", and a text ending in a break gets an empty last line.
        for (size_t i = 0; i <= source.size(); ++i) {
            if (i < source.size() && source[i] != u'\r' && source[i] != u'\n')
                continue;
            std::vector<Glyph> part = TextToGlyphs(source.substr(start, i - start));
            c->MeasureGlyphs(part);
            // Glyph sources are offsets into the line; shifting them by start makes them
            // comparable with underlineSource, which counts from the start of the whole text.
            for (Glyph& g : part)
                g.source += static_cast<uint32_t>(start);
            lines.push_back({glyphs.size(), glyphs.size() + part.size()});
            glyphs.insert(glyphs.end(), part.begin(), part.end());
            // A \r\n pair is one break; without this the \n would add an empty line.
            if (i < source.size() && source[i] == u'\r' && i + 1 < source.size() &&
                source[i + 1] == u'\n')
                ++i;
            start = i + 1;
        }
    }
    long underline = -1;
    for (size_t i = 0; i < glyphs.size() && underlineSource >= 0; ++i)
        if (static_cast<long>(glyphs[i].source) == underlineSource)
            underline = static_cast<long>(i);

    std::vector<Span> rows;
    for (const Span& line : lines)
        if ((format & TextFormat::WordBreak) && !(format & TextFormat::SingleLine))
            Wrap(glyphs, line, width, rows);
        else
            rows.push_back(line);
    const int rowHeight = c->Layout().RowHeight();
    int y = cells.top;
    if (format & TextFormat::SingleLine) {
        // VCenter wins if Bottom is set as well. A height of 5 units with rows of 1 unit starts
        // the row 2 units down.
        if (format & TextFormat::VCenter)
            y = cells.top + (cells.Height() - rowHeight) / 2;
        else if (format & TextFormat::Bottom)
            y = cells.bottom - rowHeight;
    }
    int drawn = 0;
    for (const Span& row : rows) {
        if (y >= cells.bottom)
            break;
        const int w = SpanWidth(glyphs, row);
        int x = cells.left;
        // A row at least as wide as the rectangle starts at its left edge whatever the alignment,
        // so its beginning is what shows.
        if ((format & TextFormat::Center) && w < width)
            x += (width - w) / 2;
        else if ((format & TextFormat::Right) && w < width)
            x += width - w;
        c->Text(x, y, cells.right, glyphs, row.first, row.second, underline);
        y += rowHeight;
        ++drawn;
    }
    // The result is in client pixels. On a pixel target the units serve as they are; on cells the
    // drawn rows are scaled by the client height per row, multiplying first so that rounding
    // happens once.
    if (c->Layout().Pixels())
        return drawn * rowHeight;
    return drawn * (ClientBottomPixel - ClientTopPixel) / ClientRows;
}

} // namespace platform
