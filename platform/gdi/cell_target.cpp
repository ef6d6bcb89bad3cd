/*
 * Turns fills, outlines, glyph runs and the caret into writes on a character grid, where one
 * screen unit is one cell. The drawing methods ask the clip about a unit before they read or write
 * its cell. What a call does not set, such as the text colour under a fill or the background under
 * transparent text, is read back from the grid, so the order of calls decides the result.
 */
#include "platform/gdi/cell_target.h"

#include "platform/render/cell_writer.h"
#include "platform/render/char_width.h"

#include <algorithm>

namespace platform {

void CellTarget::Put(int x, int y, char32_t ch, char32_t mark, Rgb fg, Rgb bg, uint8_t attrs) {
    Cell cell;
    cell.ch = ch;
    cell.mark = mark;
    cell.fg = fg;
    cell.bg = bg;
    cell.attrs = attrs;
    WriteNarrow(grid_, x, y, cell);
}

void CellTarget::Fill(const Rect& units, Rgb colour, const UnitClip& clip) {
    const int top = std::max(0, units.top);
    const int bottom = std::min(grid_.Height(), units.bottom);
    const int left = std::max(0, units.left);
    const int right = std::min(grid_.Width(), units.right);
    for (int y = top; y < bottom; ++y)
        for (int x = left; x < right; ++x)
            if (clip.Allows(x, y))
                Put(x, y, U' ', 0, grid_.At(x, y).fg, colour, AttrNone);
}

void CellTarget::Frame(const Rect& r, Rgb colour, const UnitClip& clip) {
    if (r.Width() < 2 || r.Height() < 2)
        return;
    auto line = [&](int x, int y, char32_t ch) {
        if (clip.Allows(x, y))
            Put(x, y, ch, 0, colour, grid_.At(x, y).bg, AttrNone);
    };
    // The edges leave out the corners, which get their own characters below. For columns 2 to 6
    // and rows 1 to 4, ends exclusive, the runs cover columns 3 and 4 and the corners land on
    // columns 2 and 5.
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

int CellTarget::CharWidth(char32_t ch) {
    // The qualifier picks the free function; without it the call would find this member and
    // recurse without end.
    return platform::CharWidth(ch);
}

int CellTarget::Text(int x, int y, int limit, const std::vector<Glyph>& glyphs, size_t first,
                     size_t last, long underline, const TextLook& look, const UnitClip& clip) {
    for (size_t i = first; i < last && x < limit; ++i) {
        const Glyph& g = glyphs[i];
        uint8_t attrs = look.attributes;
        if (static_cast<long>(i) == underline)
            attrs |= AttrUnderline;
        if (g.width == 2) {
            if (x + 1 < limit && clip.Allows(x, y) && clip.Allows(x + 1, y)) {
                Cell cell;
                cell.ch = g.ch;
                cell.mark = g.mark;
                cell.fg = look.foreground;
                cell.bg = look.opaque ? look.background : grid_.At(x, y).bg;
                cell.attrs = attrs;
                WriteWide(grid_, x, y, cell);
            } else if (clip.Allows(x, y)) {
                // Half of a wide character does not fit: a space keeps the column.
                Put(x, y, U' ', 0, look.foreground,
                    look.opaque ? look.background : grid_.At(x, y).bg, attrs);
            }
            x += 2;
            continue;
        }
        if (clip.Allows(x, y))
            Put(x, y, g.ch, g.mark, look.foreground,
                look.opaque ? look.background : grid_.At(x, y).bg, attrs);
        ++x;
    }
    // A wide glyph at column 9 with limit 10 leaves x at 11, so the result is held to the limit.
    return std::min(x, limit);
}

void CellTarget::PlaceCaret(bool visible, int x, int y) {
    CellGrid::Cursor cursor;
    // A caret outside the grid is stored as hidden, with its position left at the default.
    cursor.visible = visible && x >= 0 && y >= 0 && x < grid_.Width() && y < grid_.Height();
    if (cursor.visible) {
        cursor.x = x;
        cursor.y = y;
    }
    grid_.SetCursor(cursor);
}

} // namespace platform
