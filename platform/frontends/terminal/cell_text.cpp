/*
 * Decides which character each grid cell puts on the terminal and how many columns it takes, so
 * that the terminal's columns stay in line with the grid's.
 */
#include "platform/frontends/terminal/cell_text.h"

#include "platform/render/hidden_chars.h"

#include <cwchar>

namespace platform {

int TerminalCharWidth(char32_t ch) {
    if (IsControlOrInvalid(ch))
        return -1;
    // The answer depends on the locale set for the process.
    return wcwidth(static_cast<wchar_t>(ch));
}

char32_t Placeholder(char32_t ch) {
    const char32_t visible = VisibleChar(ch);
    return visible != ch ? visible : char32_t{0xFFFD};
}

ShownChar ShowCell(const CellGrid& grid, int x, int y, CharWidth width) {
    char32_t ch = grid.At(x, y).ch;
    if (ch == 0) {
        // The call on the left cell goes no deeper, since that cell's character is not 0.
        if (x > 0 && grid.At(x - 1, y).ch != 0 && ShowCell(grid, x - 1, y, width).width == 2)
            return {0, 0};
        return {U' ', 1};
    }
    if (IsControlOrInvalid(ch))
        return {Placeholder(ch), 1};
    int w = width(ch);
    if (w == 1)
        return {ch, 1};
    if (w == 2 && x + 1 < grid.Width() && grid.At(x + 1, y).ch == 0)
        return {ch, 2};
    // Zero-width marks alone in a cell, unknown characters, and wide characters without room.
    return {Placeholder(ch), 1};
}

std::u32string ShownText(const Cell& cell, const ShownChar& shown, CharWidth width) {
    std::u32string text(1, shown.ch);
    if (cell.mark != 0 && shown.ch == cell.ch && width(cell.mark) == 0 &&
        !IsControlOrInvalid(cell.mark))
        text.push_back(cell.mark);
    return text;
}

} // namespace platform
