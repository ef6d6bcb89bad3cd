#include "platform/frontends/terminal/cell_text.h"

#include "platform/render/hidden_chars.h"

#include <cwchar>

namespace platform {

namespace {

bool IsScalar(char32_t ch) {
    return ch <= 0x10FFFF && (ch < 0xD800 || ch > 0xDFFF);
}

} // namespace

int TerminalCharWidth(char32_t ch) {
    if (IsControlOrInvalid(ch))
        return -1;
    return wcwidth(static_cast<wchar_t>(ch));
}

char32_t Placeholder(char32_t ch) {
    const char32_t visible = VisibleChar(ch);
    return visible != ch ? visible : char32_t{0xFFFD};
}

ShownChar ShowCell(const CellGrid& grid, int x, int y, CharWidth width) {
    char32_t ch = grid.At(x, y).ch;
    if (ch == 0) {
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

size_t DecodeUtf8(std::string_view bytes, char32_t& ch) {
    if (bytes.empty())
        return 0;
    auto b0 = static_cast<unsigned char>(bytes[0]);
    if (b0 < 0x80) {
        ch = b0;
        return 1;
    }
    size_t length;
    char32_t value;
    char32_t minimum;
    if (b0 >= 0xC2 && b0 <= 0xDF) {
        length = 2;
        value = b0 & 0x1F;
        minimum = 0x80;
    } else if (b0 >= 0xE0 && b0 <= 0xEF) {
        length = 3;
        value = b0 & 0x0F;
        minimum = 0x800;
    } else if (b0 >= 0xF0 && b0 <= 0xF4) {
        length = 4;
        value = b0 & 0x07;
        minimum = 0x10000;
    } else {
        ch = 0xFFFD;
        return 1;
    }
    for (size_t i = 1; i < length; ++i) {
        if (i >= bytes.size())
            return 0;
        auto b = static_cast<unsigned char>(bytes[i]);
        if ((b & 0xC0) != 0x80) {
            ch = 0xFFFD;
            return 1;
        }
        value = (value << 6) | (b & 0x3F);
    }
    if (value < minimum || !IsScalar(value)) {
        ch = 0xFFFD;
        return 1;
    }
    ch = value;
    return length;
}

} // namespace platform
