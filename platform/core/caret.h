#pragma once
// The caret: the one place where typing goes, shown as the terminal's cursor. A window (an
// edit box) creates it when it gets the focus and destroys it when it loses it; the cursor shows
// only while that window has the focus and the caret's cell is visible on screen.

#include "platform/base/handle.h"

namespace platform {

bool CreateCaret(WindowHandle window);
bool DestroyCaret();
// The caret's cell in the window's client cells (see platform/gdi/cell_drawing.h).
bool SetCaretCell(WindowHandle window, int column, int row);
bool ShowCaret(WindowHandle window);
bool HideCaret(WindowHandle window);

} // namespace platform
