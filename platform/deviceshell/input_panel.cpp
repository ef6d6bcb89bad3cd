/*
 * Keeps the up/down state and a list of windows that hold the panel down, and works out the
 * rectangles from the geometry on each call. Show can set either state; activating a listed window
 * or applying a dialog's keep-down flag can only hide the panel.
 */
#include "platform/deviceshell/input_panel.h"

#include <algorithm>

namespace platform {

bool InputPanel::Show(uint32_t how) {
    if (how != InputPanelShow::On && how != InputPanelShow::Off)
        return false;
    shown_ = how == InputPanelShow::On;
    return true;
}

Rect InputPanel::PanelRect() const {
    const int32_t bottom = geometry_.height - geometry_.menuBar;
    return {0, bottom - geometry_.panelHeight, geometry_.width, bottom};
}

Rect InputPanel::VisibleDesktop() const {
    // With the default geometry the desktop runs from 26 to 320 while the panel is down, menu bar
    // strip included, and from 26 to 214 (320 - 26 - 80) while it is up.
    Rect desktop{0, geometry_.navigationBar, geometry_.width, geometry_.height};
    if (shown_)
        desktop.bottom = PanelRect().top;
    return desktop;
}

bool InputPanel::Query(InputPanelInfo* info) const {
    if (info == nullptr || info->size != sizeof(InputPanelInfo))
        return false;
    info->flags = InputPanelFlag::Docked | (shown_ ? InputPanelFlag::On : 0);
    info->visibleDesktop = VisibleDesktop();
    info->panel = PanelRect();
    info->imageDataSize = 0;
    info->imageData = nullptr;
    return true;
}

void InputPanel::SetKeptDown(WindowHandle window, bool keep) {
    auto found = std::find(keptDown_.begin(), keptDown_.end(), window);
    // A window is listed at most once, so a single erase releases it.
    if (keep && found == keptDown_.end())
        keptDown_.push_back(window);
    else if (!keep && found != keptDown_.end())
        keptDown_.erase(found);
}

bool InputPanel::KeptDown(WindowHandle window) const {
    return std::find(keptDown_.begin(), keptDown_.end(), window) != keptDown_.end();
}

void InputPanel::WindowActivated(WindowHandle window) {
    if (KeptDown(window))
        shown_ = false;
}

void InputPanel::ApplyDialogInit(const DialogInitRecord& record) {
    if ((record.mask & DialogInitMask::Flags) == 0 ||
        (record.flags & DialogInitFlag::InputPanelDown) == 0)
        return;
    // The panel is hidden even when the record names no dialog to remember.
    shown_ = false;
    if (record.dialog != nullptr)
        SetKeptDown(record.dialog, true);
}

} // namespace platform
