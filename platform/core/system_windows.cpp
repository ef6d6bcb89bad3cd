// The desktop behind every window and the navigation bar on row 0, which shows the active
// window's title. The shell can subclass the bar (procedure slot) to add its done button.

#include "platform/core/builtin_classes.h"
#include "platform/core/default_proc.h"
#include "platform/core/focus.h"
#include "platform/core/messages.h"
#include "platform/core/navigation_bar.h"
#include "platform/core/paint.h"
#include "platform/core/window_internal.h"
#include "platform/core/windows.h"
#include "platform/gdi/drawing.h"
#include "platform/gdi/gdi_objects.h"
#include "platform/render/geometry.h"

#include <string>

namespace platform {
namespace {

constexpr char16_t DesktopClass[] = u"Desktop";
constexpr char16_t NavigationBarClass[] = u"NavigationBar";
constexpr ColorRef NavigationBarColour = MakeRgb(0, 0, 128);

// Fills the whole desktop rectangle and leaves the clipping to the context, which reaches only its
// invalid, visible cells. The height is asked for at each paint, so rows added by ResizeCellScreen
// are covered too.
LResult DesktopProc(WindowHandle window, uint32_t message, WParam wParam, LParam lParam) {
    if (message == Msg::Paint) {
        PaintRecord paint;
        PaintContext dc = StartPainting(window, &paint);
        Rect all{0, 0, ScreenWidthPixels, CurrentScreenHeightPixels()};
        FillRect(dc, &all, SystemColourBrush(SysColour::Desktop));
        FinishPainting(window, &paint);
        return 0;
    }
    return DefaultWindowProcedure(window, message, wParam, lParam);
}

// Keeps no title of its own: the active window's text is read at each paint, so a new title or a
// change of activation shows only once the bar is invalidated again.
LResult NavigationBarProc(WindowHandle window, uint32_t message, WParam wParam, LParam lParam) {
    if (message == Msg::Paint) {
        PaintRecord paint;
        PaintContext dc = StartPainting(window, &paint);
        Rect client;
        ClientRect(window, &client);
        // The brush lives for this one fill and must be deleted here, otherwise each repaint would
        // leave another in the graphics table.
        BrushHandle brush = MakeSolidBrush(NavigationBarColour);
        FillRect(dc, &client, brush);
        DeleteGraphicsObject(brush);
        // Zeroed so that the text is empty, and the bar plain, when no window is active.
        char16_t title[256] = {};
        if (WindowHandle active = ActiveWindow())
            GetWindowText(active, title, 256);
        SetBackgroundMode(dc, BackgroundMode::Transparent);
        SetTextColour(dc, MakeRgb(255, 255, 255));
        // Leaves one column free at either end of the bar.
        Rect text{PixelsPerColumn, 0, client.right - PixelsPerColumn, client.bottom};
        DrawText(dc, title, -1, &text,
                 TextFormat::Left | TextFormat::VCenter | TextFormat::SingleLine |
                     TextFormat::NoPrefix);
        FinishPainting(window, &paint);
        return 0;
    }
    return DefaultWindowProcedure(window, message, wParam, lParam);
}

} // namespace

WindowHandle GetNavigationBar() {
    WindowSystem* system = WindowSystem::Current();
    return system ? system->NavigationBar() : nullptr;
}

// Has to run before CreateSystemWindows, which looks both classes up by name. The local records
// may go out of scope because AddClass copies them and their names.
void RegisterSystemClasses(WindowSystem& system) {
    WindowClass desktop;
    desktop.procedure = DesktopProc;
    desktop.className = DesktopClass;
    system.AddClass(desktop);
    WindowClass bar;
    bar.procedure = NavigationBarProc;
    bar.className = NavigationBarClass;
    system.AddClass(bar);
}

// The constructor passes the system's own desktop and bar members here, so writing the desktop
// handle before the bar is made lets MakeWindow already see the desktop through the system.
void CreateSystemWindows(WindowSystem& system, WindowHandle* desktop, WindowHandle* navigationBar) {
    // The desktop is the root of the tree: created by hand, since every other window needs it.
    const WindowHandle root = system.NewWindow(system.IndexOfClass(system.FindClass(DesktopClass)));
    WindowRecord* record = system.Find(root);
    record->procedure = DesktopProc;
    record->style = Style::Visible;
    // The height for 24 rows, which a new system starts with; ResizeCellScreen moves the bottom
    // edge later.
    record->rect = Rect{0, 0, ScreenWidthPixels, ScreenHeightPixels};
    // Marked wholly invalid by hand, so that the first update paints the desktop.
    record->invalid = true;
    record->invalidRect = record->rect;
    record->erase = true;
    *desktop = root;
    *navigationBar = MakeWindow(ExStyle::Topmost | ExStyle::NoActivate, NavigationBarClass, u"",
                                Style::Popup | Style::Visible, 0, 0, ScreenWidthPixels,
                                NavigationBarPixels, nullptr, nullptr, nullptr, nullptr);
}

} // namespace platform
