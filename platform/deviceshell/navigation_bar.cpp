/*
 * Paints the navigation bar and turns taps at its right end into presses of the done button, by
 * putting its own procedure in front of the core's. Nothing about the windows is stored here: each
 * paint asks for the active window and looks up its done button and note in the current shell, so
 * a change shows once the bar is invalidated. Painting and tapping each have a pixel and a cell
 * variant, which have to agree on where the button stands. Other messages go on to the core's
 * procedure, which SubclassNavigationBar saves.
 */
#include "platform/deviceshell/navigation_bar.h"

#include "platform/core/default_proc.h"
#include "platform/core/focus.h"
#include "platform/core/messages.h"
#include "platform/core/paint.h"
#include "platform/core/styles.h"
#include "platform/core/window_cells.h"
#include "platform/core/windows.h"
#include "platform/deviceshell/shell.h"
#include "platform/gdi/cell_drawing.h"
#include "platform/gdi/drawing.h"
#include "platform/gdi/gdi_objects.h"
#include "platform/render/geometry.h"
#include "platform/render/text_cells.h"

#include <algorithm>
#include <string>

namespace platform {
namespace {

constexpr ColorRef BarColour = MakeRgb(0, 0, 128);
constexpr ColorRef TitleColour = MakeRgb(255, 255, 255);
constexpr const char16_t* DoneCaption = u"ok";
constexpr int DoneMargin = 3; // pixels around "ok" and between the title and the note

// The core's procedure, which gets what the shell leaves (the same in every window system).
WindowProcedure corePrevious = nullptr;

// Where the done button's "ok" starts on a pixel screen: against the bar's right edge.
int DonePixelLeft() {
    // One margin is for each side of the caption. On a screen 240 wide with a caption of 14 this
    // gives 220, and PaintPixelBar draws the text one margin further in, at 223.
    return ScreenWidthPixels - TextWidthUnits(DoneCaption) - 2 * DoneMargin;
}

// The bar on a pixel screen: the title, the note after it and "ok" at the right edge, each
// centred on the bar's height.
void PaintPixelBar(PaintContext dc, const Rect& client, const char16_t* title,
                   const std::u16string& note, bool done, WindowHandle active) {
    constexpr uint32_t Line =
        TextFormat::Left | TextFormat::VCenter | TextFormat::SingleLine | TextFormat::NoPrefix;
    // Without a done button the note may run on to the bar's right edge.
    const int doneLeft = done ? DonePixelLeft() : client.right;
    if (!note.empty()) {
        const int start = DoneMargin + TextWidthUnits(title) + 3 * DoneMargin;
        Rect text{start, 0, doneLeft - DoneMargin, client.bottom};
        // A title that reaches the button leaves no width, and the note is dropped.
        if (text.Width() > 0)
            DrawText(dc, CutToWidth(note, text.Width()).c_str(), -1, &text, Line);
    }
    if (done) {
        // Grey matches PressDoneButton, which refuses a disabled window. The button is drawn last
        // because the colour stays set in the context.
        if (!IsWindowEnabled(active))
            SetTextColour(dc, SystemColour(SysColour::GrayText));
        CellAttributesScope attributes(dc, AttrBold);
        Rect text{doneLeft + DoneMargin, 0, client.right, client.bottom};
        DrawText(dc, DoneCaption, -1, &text, Line);
    }
}

// The order matters: the fill covers the whole client area, so the texts have to come after it,
// and StartPainting needs its FinishPainting at the end.
LResult NavigationBarPaint(WindowHandle window) {
    PaintRecord paint;
    const PaintContext dc = StartPainting(window, &paint);
    Rect client;
    ClientRect(window, &client);
    const BrushHandle brush = MakeSolidBrush(BarColour);
    FillRect(dc, &client, brush);
    DeleteGraphicsObject(brush);
    const WindowHandle active = ActiveWindow();
    // Zeroed so that the title is an empty string when no window is active; the bar is then still
    // painted.
    char16_t title[256] = {};
    if (active)
        GetWindowText(active, title, 256);
    SetBackgroundMode(dc, BackgroundMode::Transparent);
    SetTextColour(dc, TitleColour);
    const Shell* shell = Shell::Current();
    const bool done = shell && shell->HasDoneButton(active);
    // A long title ends before the done button.
    const int titleEnd = ScreenShowsPixels() && done ? DonePixelLeft() - DoneMargin
                                                     : DoneButtonTapColumn * PixelsPerColumn;
    Rect text{PixelsPerColumn, 0, titleEnd, client.bottom};
    const std::u16string shownTitle =
        ScreenShowsPixels() ? CutToWidth(title, text.Width()) : std::u16string(title);
    DrawText(dc, shownTitle.c_str(), -1, &text,
             TextFormat::Left | TextFormat::VCenter | TextFormat::SingleLine |
                 TextFormat::NoPrefix);
    // The window's note (where the learner is, which dialog shows) follows the title and ends
    // before the done button.
    const std::u16string note = shell ? shell->Note(active) : std::u16string();
    if (ScreenShowsPixels()) {
        PaintPixelBar(dc, client, title, note, done, active);
    } else if (!note.empty()) {
        const int titleWidth = TextWidthUnits(title);
        // The title starts in column 1 and two free columns follow it. A title 10 wide puts the
        // note at 13, which leaves 72 - 13 = 59 columns, so the note ends before column 72.
        const int start = titleWidth > 0 ? 1 + titleWidth + 2 : 1;
        const std::u16string shown =
            CutToWidth(note, ColumnsToUnits(DoneButtonTapColumn - 1) - start);
        if (!shown.empty()) {
            SetTextColour(dc, TitleColour);
            TextOutCells(dc, start, 0, shown, TextWidthUnits(shown));
        }
    }
    if (!ScreenShowsPixels() && done) {
        if (!IsWindowEnabled(active))
            SetTextColour(dc, SystemColour(SysColour::GrayText));
        CellAttributesScope attributes(dc, AttrBold);
        TextOutCells(dc, ColumnsToUnits(DoneButtonFirstColumn), 0, u"[ok]",
                     ColumnsToUnits(DoneButtonColumns));
    }
    FinishPainting(window, &paint);
    return 0;
}

LResult NavigationBarTap(WindowHandle window, LParam where) {
    const Point cell = ClientPixelToCell(window, Point{LParamX(where), LParamY(where)});
    // On a pixel screen "ok" may start left or right of the tap column, depending on the font and
    // the screen width. Taking the smaller value keeps the whole caption inside the tap area.
    const int tapFrom = ScreenShowsPixels()
                            ? std::min(ColumnsToUnits(DoneButtonTapColumn), DonePixelLeft())
                            : DoneButtonTapColumn;
    // No check for a done button is needed here, since PressDoneButton does nothing when the
    // active window has none.
    if (cell.x >= tapFrom)
        if (Shell* shell = Shell::Current())
            shell->PressDoneButton();
    return 0;
}

LResult ShellNavigationBarProc(WindowHandle window, uint32_t message, WParam wParam,
                               LParam lParam) {
    switch (message) {
    case Msg::Paint:
        return NavigationBarPaint(window);
    case Msg::LButtonUp:
        return NavigationBarTap(window, lParam);
    // Reports the background as erased, because painting fills the whole bar itself.
    case Msg::EraseBackground:
        return 1;
    default:
        return corePrevious ? CallProcedure(corePrevious, window, message, wParam, lParam)
                            : DefaultWindowProcedure(window, message, wParam, lParam);
    }
}

} // namespace

void SubclassNavigationBar(WindowHandle bar) {
    const auto previous = reinterpret_cast<WindowProcedure>(SetWindowSlot(
        bar, WindowLong::Procedure, reinterpret_cast<LParam>(ShellNavigationBarProc)));
    // On a second call the slot already holds this procedure. Saving it as corePrevious would make
    // it call itself without end.
    if (previous && previous != ShellNavigationBarProc)
        corePrevious = previous;
}

} // namespace platform
