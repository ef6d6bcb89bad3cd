/*
 * Replaces the navigation bar's window procedure so that the bar shows the active window's title
 * and, where the shell has one for it, an [ok] button. Painting asks the shell whether the button
 * exists, and taps go back to the shell, which decides whether to act. Messages other than paint,
 * erase and button-up go on to the saved procedure.
 */
#include "platform/shell/navigation_bar.h"

#include "platform/core/default_proc.h"
#include "platform/core/focus.h"
#include "platform/core/messages.h"
#include "platform/core/paint.h"
#include "platform/core/styles.h"
#include "platform/core/windows.h"
#include "platform/gdi/cell_drawing.h"
#include "platform/gdi/drawing.h"
#include "platform/gdi/gdi_objects.h"
#include "platform/render/geometry.h"
#include "platform/shell/shell.h"

namespace platform {
namespace {

constexpr ColorRef BarColour = MakeRgb(0, 0, 128);
constexpr ColorRef TitleColour = MakeRgb(255, 255, 255);

// The core's procedure, which gets what the shell leaves (the same in every window system).
WindowProcedure corePrevious = nullptr;

LResult NavigationBarPaint(Hwnd window) {
    PaintRecord paint;
    const Hdc dc = BeginPaint(window, &paint);
    Rect client;
    GetClientRect(window, &client);
    const Hbrush brush = CreateSolidBrush(BarColour);
    FillRect(dc, &client, brush);
    DeleteObject(brush);
    const Hwnd active = GetActiveWindow();
    // Stays empty when no window is active, so just the bar's colour shows.
    char16_t title[256] = {};
    if (active)
        GetWindowText(active, title, 256);
    SetBkMode(dc, BackgroundMode::Transparent);
    SetTextColor(dc, TitleColour);
    // The title ends where the button's tap area begins, even when no button is shown.
    Rect text{PixelsPerColumn, 0, DoneButtonTapColumn * PixelsPerColumn, client.bottom};
    DrawText(dc, title, -1, &text,
             TextFormat::Left | TextFormat::VCenter | TextFormat::SingleLine |
                 TextFormat::NoPrefix);
    const Shell* shell = Shell::Current();
    if (shell && shell->HasDoneButton(active)) {
        // Grey matches PressDoneButton, which refuses a disabled window.
        if (!IsWindowEnabled(active))
            SetTextColor(dc, GetSysColor(SysColour::GrayText));
        const uint8_t previous = SetCellAttributes(dc, AttrBold);
        TextOutCells(dc, DoneButtonFirstColumn, 0, u"[ok]", DoneButtonColumns);
        SetCellAttributes(dc, previous);
    }
    EndPaint(window, &paint);
    return 0;
}

LResult NavigationBarTap(Hwnd window, LParam where) {
    const Point cell = ClientPixelToCell(window, Point{LParamX(where), LParamY(where)});
    // Just the column is compared; a tap with no button to press is turned down by
    // PressDoneButton.
    if (cell.x >= DoneButtonTapColumn)
        if (Shell* shell = Shell::Current())
            shell->PressDoneButton();
    return 0;
}

LResult ShellNavigationBarProc(Hwnd window, uint32_t message, WParam wParam, LParam lParam) {
    switch (message) {
    case Msg::Paint:
        return NavigationBarPaint(window);
    case Msg::LButtonUp:
        return NavigationBarTap(window, lParam);
    // Painting fills the whole client area, so reporting the erase as done avoids filling it
    // twice.
    case Msg::EraseBackground:
        return 1;
    default:
        return corePrevious ? CallWindowProc(corePrevious, window, message, wParam, lParam)
                            : DefWindowProc(window, message, wParam, lParam);
    }
}

} // namespace

void SubclassNavigationBar(Hwnd bar) {
    const auto previous = reinterpret_cast<WindowProcedure>(SetWindowLong(
        bar, WindowLong::Procedure, reinterpret_cast<LParam>(ShellNavigationBarProc)));
    // Saving this procedure as its own predecessor, on a second call for the same bar, would make
    // the default branch call itself without end.
    if (previous && previous != ShellNavigationBarProc)
        corePrevious = previous;
}

} // namespace platform
