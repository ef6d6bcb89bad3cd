#pragma once
// What the terminal shows for each cell: the cell's character when the terminal can show it
// in the columns the grid gives it, else a visible placeholder. Never a control character.

#include "platform/frontends/input_text.h"
#include "platform/render/cell_grid.h"
#include "platform/system/utf.h"

#include <string>
#include <string_view>

namespace platform {

// The number of columns a character takes on the terminal: 1 or 2, 0 for a mark that joins
// the character before it, -1 for one that cannot be shown (controls and the like).
using CharWidth = int (*)(char32_t);

// The terminal's own width (the C library's, under a UTF-8 locale).
int TerminalCharWidth(char32_t ch);

// The visible stand-in for a character that cannot be shown: the control pictures for C0
// controls and DEL, the replacement character for the rest (C1 controls, bidirectional and
// other format characters, unknown ones).
char32_t Placeholder(char32_t ch);

struct ShownChar {
    char32_t ch = U' ';
    int width = 1; // 0: the right half of the wide character on the left; nothing to draw
    friend bool operator==(const ShownChar&, const ShownChar&) = default;
};

// The character to draw at (x, y). A wide character needs the continuation cell (ch 0) on its
// right, else it would push the rest of the row; a continuation without a wide character on
// its left is shown as a space.
ShownChar ShowCell(const CellGrid& grid, int x, int y, CharWidth width);

// What to write for a shown cell: its character, followed by the cell's combining mark when
// the character is the cell's own and the terminal joins the mark to it (width 0).
std::u32string ShownText(const Cell& cell, const ShownChar& shown, CharWidth width);

} // namespace platform
