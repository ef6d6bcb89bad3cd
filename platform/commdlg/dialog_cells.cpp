/*
 * Turns cell rectangles into the pixel rectangles that the window calls take. A top-level window
 * is placed by screen cells directly, while a child's cells are first shifted by the dialog's own
 * position. The dialog must therefore already be where it belongs when its children are created.
 */
#include "platform/commdlg/dialog_cells.h"

#include "platform/core/styles.h"
#include "platform/core/windows.h"
#include "platform/deviceshell/cell_rects.h"
#include "platform/deviceshell/menu_bar_record.h"
#include "platform/deviceshell/shell_services.h"
#include "platform/render/geometry.h"

namespace platform {

bool PlaceInCells(WindowHandle window, const Rect& screenCells) {
    const Rect pixels = CellsToPixels(screenCells);
    return PlaceWindow(window, nullptr, pixels.left, pixels.top, pixels.Width(), pixels.Height(),
                       PositionFlag::NoZOrder | PositionFlag::NoActivate);
}

WindowHandle CreateChildInCells(WindowHandle dialog, const char16_t* className,
                                const char16_t* text, uint32_t style, int id, const Rect& cells) {
    Rect dialogPixels;
    if (!WindowRect(dialog, &dialogPixels))
        return nullptr;
    // The sum is made in screen cells and only then turned into pixels: in a dialog at cell (0,
    // 1), a child at (2, 3) lands on screen cell (2, 4). The dialog's pixel corner is subtracted
    // afterwards, as a child's position counts from its parent.
    const Rect origin = PixelsToCells(dialogPixels);
    const Rect screen{origin.left + cells.left, origin.top + cells.top, origin.left + cells.right,
                      origin.top + cells.bottom};
    const Rect pixels = CellsToPixels(screen);
    return MakeWindow(
        0, className, text, style | Style::Child | Style::Visible, pixels.left - dialogPixels.left,
        pixels.top - dialogPixels.top, pixels.Width(), pixels.Height(), dialog,
        reinterpret_cast<MenuHandle>(static_cast<uintptr_t>(static_cast<uint16_t>(id))), nullptr,
        nullptr);
}

void GiveEmptyMenuBar(WindowHandle dialog) {
    MenuBarRecord record;
    record.parent = dialog;
    record.flags = MenuBarRecordFlag::Empty;
    ShellCreateMenuBar(&record);
}

} // namespace platform
