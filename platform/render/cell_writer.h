#pragma once
// Writing cells so that a wide character never loses half of itself: overwriting either half
// of a wide character turns the other half into a space.

#include "platform/render/cell_grid.h"

namespace platform {

// Writes a one-cell character.
void WriteNarrow(CellGrid& grid, int x, int y, const Cell& cell);
// Writes a two-cell character at x and its continuation at x + 1.
void WriteWide(CellGrid& grid, int x, int y, const Cell& cell);

} // namespace platform
