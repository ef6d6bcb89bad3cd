#pragma once
// The caret: the one place where typing goes, shown as the terminal's cursor. A window (an
// edit box) creates it when it gets the focus and destroys it when it loses it; the cursor shows
// only while that window has the focus and the caret's cell is visible on screen.

#include "platform/core/handle.h"

namespace platform {

bool CreateCaret(Hwnd window);
bool DestroyCaret();
// The caret's cell in the window's client cells (see platform/gdi/cell_drawing.h).
bool SetCaretCell(Hwnd window, int column, int row);
bool ShowCaret(Hwnd window);
bool HideCaret(Hwnd window);

} // namespace platform
