/*
 * Turns window positions into screen cells and reads cells back as UTF-8, so that tests can tap
 * and check what is drawn.
 */
#include "fixture.h"

#include "platform/controls/cell_place.h"
#include "platform/system/utf.h"

namespace test {

Point ControlsTest::CellOf(WindowHandle window, int dx, int dy) {
    const Rect cells = WindowScreenCells(window);
    return Point{cells.left + dx, cells.top + dy};
}

std::string ControlsTest::Cells(Point at, int n) {
    std::string out;
    const CellGrid& grid = system.Screen();
    // Stops at the grid's right edge, so fewer than n cells may be read.
    for (int x = at.x; x < at.x + n && x < grid.Width(); ++x) {
        const char32_t ch = grid.At(x, at.y).ch;
        if (ch == 0)
            continue;
        AppendUtf8(out, ch);
    }
    return out;
}

} // namespace test
