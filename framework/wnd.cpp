/*
 * Gives window objects their shared behaviour: destroying the attached window, neutral handlers,
 * and the menu bar and size of a page. The default handlers leave the handled flag untouched, so
 * the window procedures carry on with their own processing. CreateMenuBar just returns the bar; a
 * caller has to store it in menuBar for FitToDesktop and GetMenuBarMenu to use it, as LearningPage
 * does.
 */
#include "framework/wnd.h"

#include "framework/app_base.h"
#include "platform/core/message_loop.h"
#include "platform/core/windows.h"
#include "platform/deviceshell/input_panel.h"
#include "platform/deviceshell/menu_bar_messages.h"
#include "platform/deviceshell/menu_bar_record.h"
#include "platform/deviceshell/shell_services.h"

// The derived parts are already gone here, so messages sent during the destruction reach Wnd's own
// handlers.
Wnd::~Wnd() {
    DestroyAttachedWindow();
}

void Wnd::DestroyAttachedWindow() {
    if (platform::WindowHandle window = GetHandle())
        if (platform::DestroyWindow(window))
            handle = nullptr;
}

platform::LResult Wnd::OnNotify(int32_t, void*, bool*) {
    return 0;
}

platform::LResult Wnd::OnCommand(uint16_t, uint16_t, platform::WindowHandle, bool*) {
    return 0;
}

platform::LResult Wnd::OnMessage(platform::WindowHandle, uint32_t, platform::WParam,
                                 platform::LParam, bool*) {
    return 0;
}

bool Wnd::OnInitDialog() {
    return true;
}

bool Wnd::TakeMessage(const platform::Message&) {
    return false;
}

// Guards against a handle whose window was destroyed elsewhere; the field itself is left as it is.
platform::WindowHandle Wnd::GetHandle() const {
    return handle != nullptr && platform::IsWindow(handle) ? handle : nullptr;
}

platform::WindowHandle Wnd::CreateMenuBar(uint32_t menuId, uint32_t bitmapId, uint32_t bitmapCount,
                                          platform::WindowHandle parent) {
    platform::MenuBarRecord record;
    record.parent = parent != nullptr ? parent : handle;
    record.flags = menuId == 0 ? platform::MenuBarRecordFlag::Empty : 0;
    record.menuBarId = menuId;
    record.instance = TheApp != nullptr ? TheApp->instance : nullptr;
    record.bitmapId = bitmapId;
    record.imageCount = bitmapCount;
    if (!platform::ShellCreateMenuBar(&record))
        return nullptr;
    return record.menuBar;
}

void Wnd::FitToDesktop() {
    platform::InputPanelInfo info;
    // Without an answer there is no desktop to fit, so the window keeps its size.
    if (!platform::QuerySystemParameter(platform::InputPanelAction::Query, 0, &info, 0))
        return;
    const int32_t width = info.visibleDesktop.Width();
    int32_t height = info.visibleDesktop.Height();
    constexpr uint32_t panelUpAndDocked =
        platform::InputPanelFlag::On | platform::InputPanelFlag::Docked;
    // Both flags are needed: a panel that is up but not docked still leads to the subtraction. A
    // visible height of 300 with a bar of 26 gives 274.
    if ((info.flags & panelUpAndDocked) != panelUpAndDocked) {
        // The menu bar then stands inside the visible desktop.
        platform::Rect bar;
        if (platform::WindowRect(menuBar, &bar))
            height -= bar.Height();
    }
    // NoMove and NoZOrder make the call ignore the position 0, 0 and the null window, so only the
    // size changes.
    platform::PlaceWindow(GetHandle(), nullptr, 0, 0, width, height,
                          platform::PositionFlag::NoMove | platform::PositionFlag::NoZOrder);
}

platform::MenuHandle Wnd::GetMenuBarMenu() {
    return reinterpret_cast<platform::MenuHandle>(
        platform::SendMessage(menuBar, platform::MenuBarMsg::GetMenu, 0, 0));
}
