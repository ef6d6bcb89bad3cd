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

LResult DesktopProc(Hwnd window, uint32_t message, WParam wParam, LParam lParam) {
    if (message == Msg::Paint) {
        PaintRecord paint;
        Hdc dc = BeginPaint(window, &paint);
        Rect all{0, 0, ScreenWidthPixels, ScreenHeightPixels};
        FillRect(dc, &all, GetSysColorBrush(SysColour::Desktop));
        EndPaint(window, &paint);
        return 0;
    }
    return DefWindowProc(window, message, wParam, lParam);
}

LResult NavigationBarProc(Hwnd window, uint32_t message, WParam wParam, LParam lParam) {
    if (message == Msg::Paint) {
        PaintRecord paint;
        Hdc dc = BeginPaint(window, &paint);
        Rect client;
        GetClientRect(window, &client);
        Hbrush brush = CreateSolidBrush(NavigationBarColour);
        FillRect(dc, &client, brush);
        DeleteObject(brush);
        char16_t title[256] = {};
        if (Hwnd active = GetActiveWindow())
            GetWindowText(active, title, 256);
        SetBkMode(dc, BackgroundMode::Transparent);
        SetTextColor(dc, MakeRgb(255, 255, 255));
        Rect text{PixelsPerColumn, 0, client.right - PixelsPerColumn, client.bottom};
        DrawText(dc, title, -1, &text,
                 TextFormat::Left | TextFormat::VCenter | TextFormat::SingleLine |
                     TextFormat::NoPrefix);
        EndPaint(window, &paint);
        return 0;
    }
    return DefWindowProc(window, message, wParam, lParam);
}

} // namespace

Hwnd GetNavigationBar() {
    WindowSystem* system = WindowSystem::Current();
    return system ? system->NavigationBar() : nullptr;
}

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

void CreateSystemWindows(WindowSystem& system, Hwnd* desktop, Hwnd* navigationBar) {
    // The desktop is the root of the tree: created by hand, since every other window needs it.
    const Hwnd root = system.NewWindow(system.IndexOfClass(system.FindClass(DesktopClass)));
    WindowRecord* record = system.Find(root);
    record->procedure = DesktopProc;
    record->style = Style::Visible;
    record->rect = Rect{0, 0, ScreenWidthPixels, ScreenHeightPixels};
    record->invalid = true;
    record->invalidRect = record->rect;
    record->erase = true;
    *desktop = root;
    *navigationBar = CreateWindowEx(ExStyle::Topmost | ExStyle::NoActivate, NavigationBarClass, u"",
                                    Style::Popup | Style::Visible, 0, 0, ScreenWidthPixels,
                                    NavigationBarPixels, nullptr, nullptr, nullptr, nullptr);
}

} // namespace platform
