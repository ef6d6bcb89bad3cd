/*
 * Keeps the single caret of the window system and turns it into a cursor position on the screen.
 * The public functions change only the stored record: its window, cell and shown flag. PlaceCursor
 * later reads that record together with focus, layout and visibility, and tells the target where
 * the cursor goes or that it is hidden.
 */
#include "platform/core/caret.h"

#include "platform/core/window_internal.h"

namespace platform {

using namespace internal;

bool CreateCaret(WindowHandle window) {
    WindowSystem* system = System();
    if (!system || !system->Find(window))
        return false;
    // Replaces whatever caret there was, even another window's. The new one starts hidden at cell
    // 0, 0, so ShowCaret must follow before it can appear.
    system->caret = WindowSystem::Caret{window, 0, 0, false};
    return true;
}

bool DestroyCaret() {
    WindowSystem* system = System();
    if (!system || !system->caret.window)
        return false;
    system->caret = WindowSystem::Caret{};
    return true;
}

// Only the window that has the caret can move it. The cell is stored without a range check;
// PlaceCursor hides a caret that lies outside.
bool SetCaretCell(WindowHandle window, int column, int row) {
    WindowSystem* system = System();
    if (!system || !window || system->caret.window != window || !system->Find(window))
        return false;
    system->caret.column = column;
    system->caret.row = row;
    return true;
}

bool ShowCaret(WindowHandle window) {
    WindowSystem* system = System();
    if (!system || !window || system->caret.window != window || !system->Find(window))
        return false;
    // A flag, not a count: one HideCaret undoes any number of ShowCaret calls.
    system->caret.shown = true;
    return true;
}

bool HideCaret(WindowHandle window) {
    WindowSystem* system = System();
    if (!system || !window || system->caret.window != window || !system->Find(window))
        return false;
    system->caret.shown = false;
    return true;
}

namespace internal {

void PlaceCursor(WindowSystem& system) {
    bool shown = false;
    int x = 0, y = 0;
    const WindowSystem::Caret& caret = system.caret;
    const WindowRecord* record = system.Find(caret.window);
    if (record && caret.shown && system.focus == caret.window) {
        // The caret stands on a cell of the window's line layout: a row is a text line.
        const ScreenLayout& layout = system.Layout();
        const Rect cells = ScreenCells(system, *record);
        x = cells.left + caret.column;
        // Rows are text lines that may be several cells high: with top 5, row 2 and a row height
        // of 2, y is 9.
        y = cells.top + caret.row * layout.RowHeight();
        const std::vector<uint8_t> visible = VisibleCells(system, caret.window);
        const int width = layout.Width();
        // The edge tests stand before the lookup, so a caret past the right or bottom edge never
        // indexes visible.
        shown = caret.column >= 0 && caret.row >= 0 && x < cells.right && y < cells.bottom &&
                x < width && y < layout.Height() && visible[static_cast<size_t>(y) * width + x];
    }
    system.Target().PlaceCaret(shown, x, y);
}

} // namespace internal

} // namespace platform
