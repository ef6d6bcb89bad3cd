#pragma once
// Laying out the common dialogs by terminal cells (platform-internal): the dialogs are built
// in code, and a terminal cell is the unit that their texts and lines come in.

#include "platform/base/handle.h"

#include <cstdint>

namespace platform {

// Moves and sizes a top-level window to the screen cells given.
bool PlaceInCells(WindowHandle window, const Rect& screenCells);

// Creates a visible child of the dialog over the cells given, counted from the dialog's own
// top-left cell.
WindowHandle CreateChildInCells(WindowHandle dialog, const char16_t* className,
                                const char16_t* text, uint32_t style, int id, const Rect& cells);

// Gives the dialog an empty menu bar, so that the bottom row shows the key legend for it.
void GiveEmptyMenuBar(WindowHandle dialog);

} // namespace platform
