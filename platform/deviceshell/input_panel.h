#pragma once
// The input panel: whether it is up, which windows keep it down, and the query that tells a
// window how much of the screen it may use. A terminal has no on-screen keyboard, but the panel
// keeps the device's geometry: while it is up it covers a docked strip just above the menu bar,
// and the visible desktop ends where it begins.

#include "platform/base/handle.h"
#include "platform/deviceshell/dialog_init.h"

#include <cstdint>
#include <vector>

namespace platform {

namespace InputPanelAction {
constexpr uint32_t Query = 225; // the system-parameter action that fills InputPanelInfo
} // namespace InputPanelAction

namespace InputPanelFlag {
constexpr uint32_t On = 1;     // the panel is up
constexpr uint32_t Docked = 2; // the panel stands in its docked place
} // namespace InputPanelFlag

namespace InputPanelShow {
constexpr uint32_t Off = 0;
constexpr uint32_t On = 1;
} // namespace InputPanelShow

// The query's record, fields in the device's order. 48 bytes on a 32-bit build; on 64 bits the
// image data pointer is 8 bytes at offset 48, so the record is 56.
struct InputPanelInfo {
    uint32_t size = sizeof(InputPanelInfo);
    uint32_t flags = 0;
    Rect visibleDesktop; // the screen less the navigation bar and, while up, the panel
    Rect panel;          // where the panel stands (also while it is down)
    uint32_t imageDataSize = 0;
    const void* imageData = nullptr; // no image here
};

static_assert(sizeof(void*) != 4 || sizeof(InputPanelInfo) == 48);

// The screen in device pixels.
struct DesktopGeometry {
    int32_t width = 240;
    int32_t height = 320;
    int32_t navigationBar = 26; // at the top
    int32_t menuBar = 26;       // at the bottom, below the panel
    int32_t panelHeight = 80;
};

class InputPanel {
public:
    InputPanel() = default;
    explicit InputPanel(const DesktopGeometry& geometry) : geometry_(geometry) {}

    bool Shown() const { return shown_; }
    // The show/hide call: InputPanelShow::On shows, Off hides; any other value is refused
    // (false) and changes nothing.
    bool Show(uint32_t how);

    Rect PanelRect() const;
    Rect VisibleDesktop() const;

    // Fills the query's record. False, writing nothing, when info is null or its size field
    // does not name this record.
    bool Query(InputPanelInfo* info) const;

    // Windows initialised with the "keep the panel down" flag: activating one hides the panel.
    void SetKeptDown(WindowHandle window, bool keep);
    bool KeptDown(WindowHandle window) const;
    void WindowActivated(WindowHandle window);
    // A destroyed window's handle is dropped.
    void WindowDestroyed(WindowHandle window) { SetKeptDown(window, false); }

    // The panel's part of the shell's dialog initialisation: with valid flags that hold the
    // keep-down flag (8), the panel is hidden and kept down for the dialog.
    void ApplyDialogInit(const DialogInitRecord& record);

private:
    DesktopGeometry geometry_;
    bool shown_ = false;
    std::vector<WindowHandle> keptDown_;
};

} // namespace platform
