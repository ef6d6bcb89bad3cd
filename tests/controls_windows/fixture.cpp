#include "fixture.h"

#include "platform/controls/cell_place.h"

namespace test {

Point ControlsTest::CellOf(WindowHandle window, int dx, int dy) {
    const Rect cells = WindowScreenCells(window);
    return Point{cells.left + dx, cells.top + dy};
}

std::string ControlsTest::Cells(Point at, int n) {
    std::string out;
    const CellGrid& grid = system.Screen();
    for (int x = at.x; x < at.x + n && x < grid.Width(); ++x) {
        const char32_t ch = grid.At(x, at.y).ch;
        if (ch == 0)
            continue;
        if (ch < 0x80) {
            out.push_back(static_cast<char>(ch));
        } else if (ch < 0x800) {
            out.push_back(static_cast<char>(0xC0 | (ch >> 6)));
            out.push_back(static_cast<char>(0x80 | (ch & 0x3F)));
        } else if (ch < 0x10000) {
            out.push_back(static_cast<char>(0xE0 | (ch >> 12)));
            out.push_back(static_cast<char>(0x80 | ((ch >> 6) & 0x3F)));
            out.push_back(static_cast<char>(0x80 | (ch & 0x3F)));
        } else {
            out.push_back(static_cast<char>(0xF0 | (ch >> 18)));
            out.push_back(static_cast<char>(0x80 | ((ch >> 12) & 0x3F)));
            out.push_back(static_cast<char>(0x80 | ((ch >> 6) & 0x3F)));
            out.push_back(static_cast<char>(0x80 | (ch & 0x3F)));
        }
    }
    return out;
}

} // namespace test
