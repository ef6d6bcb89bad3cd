/*
 * Writes cells while keeping wide characters whole, where a cell whose ch is 0 is the right half
 * of the one before it. Both writers check bounds, detach the old neighbours and only then store,
 * because Detach reads the old contents to find the other half.
 */
#include "platform/render/cell_writer.h"

namespace platform {
namespace {

bool Inside(const CellGrid& grid, int x, int y) {
    return x >= 0 && y >= 0 && x < grid.Width() && y < grid.Height();
}

// Before cell x is overwritten: a wide character that shares it loses its other half.
void Detach(CellGrid& grid, int x, int y) {
    const Cell& here = grid.At(x, y);
    if (here.ch == 0 && Inside(grid, x - 1, y)) {
        Cell left = grid.At(x - 1, y);
        left.ch = U' ';
        left.mark = 0;
        grid.Set(x - 1, y, left);
    } else if (Inside(grid, x + 1, y) && grid.At(x + 1, y).ch == 0) {
        Cell right = grid.At(x + 1, y);
        right.ch = U' ';
        right.mark = 0;
        grid.Set(x + 1, y, right);
    }
}

} // namespace

void WriteNarrow(CellGrid& grid, int x, int y, const Cell& cell) {
    if (!Inside(grid, x, y))
        return;
    Detach(grid, x, y);
    grid.Set(x, y, cell);
}

void WriteWide(CellGrid& grid, int x, int y, const Cell& cell) {
    // A wide character that would start in the last column is not written at all.
    if (!Inside(grid, x, y) || !Inside(grid, x + 1, y))
        return;
    Detach(grid, x, y);
    // The cell at x + 1 may begin another wide character, whose right half at x + 2 must then be
    // blanked.
    if (grid.At(x + 1, y).ch != 0)
        Detach(grid, x + 1, y);
    grid.Set(x, y, cell);
    Cell rest = cell;
    rest.ch = 0;
    rest.mark = 0;
    grid.Set(x + 1, y, rest);
}

} // namespace platform
