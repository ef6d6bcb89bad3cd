#pragma once
// The one object that holds all window-system state: windows, classes, the queues, focus and
// activation, device contexts, brushes and the screen. The device (platform/device/device.h)
// is one with every class and the shell installed; a front end or a test creates that. The
// free functions of platform/ work on the current one (the most recently created that still
// exists). Nothing else is global but the list of live systems.

#include "platform/base/handle.h"
#include "platform/core/descriptor_watch.h"
#include "platform/core/device_shell_hooks.h"
#include "platform/core/messages.h"
#include "platform/core/window_class.h"
#include "platform/core/window_data.h"
#include "platform/frontends/frontend.h"
#include "platform/gdi/draw_target.h"
#include "platform/gdi/gdi_table.h"
#include "platform/render/cell_grid.h"

#include <deque>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace platform {

// What the window system keeps for one window (platform-internal).
struct WindowRecord {
    WindowHandle handle = nullptr;
    size_t classIndex = 0;
    WindowProcedure procedure = nullptr;
    WindowHandle parent = nullptr;      // the desktop for top-level windows
    WindowHandle owner = nullptr;       // top-level windows only
    std::vector<WindowHandle> children; // z-order: top first; a dialog's tab order
    uint32_t style = 0;
    uint32_t exStyle = 0;
    Rect rect; // in the parent's client pixels (screen pixels for top-level windows)
    std::u16string text;
    LParam userData = 0;
    uintptr_t id = 0;
    Instance instance = nullptr;
    std::vector<LParam> extra; // one pointer-sized slot per 4 bytes of the class's extra bytes
    std::unique_ptr<WindowData> data;
    WindowHandle lastFocus = nullptr; // top-level windows: the focus to give back on activation
    bool invalid = false;
    bool erase = false;
    Rect invalidRect; // client pixels
    bool destroying = false;
    // The screen (counted as WindowSystem::flushes) that first showed it after it was last
    // made visible: a tap that came before it was aimed at what was there before.
    uint32_t shownFrame = 0;
    // A child that grows with a taller cell screen: its rows at the templates' 24 (0 until it
    // first grows), which weigh its share of the rows added.
    int layoutRows = 0;
};

struct ClassRecord {
    WindowClass info;
    std::u16string name;
    uint16_t atom = 0;
};

class WindowSystem {
public:
    explicit WindowSystem(Frontend* frontend = nullptr);
    ~WindowSystem();
    WindowSystem(const WindowSystem&) = delete;
    WindowSystem& operator=(const WindowSystem&) = delete;

    // Asked for by every message: inline, one load.
    static WindowSystem* Current() { return current_; }

    CellGrid& Screen() { return grid_; }
    // The units of the screen: cells, or device pixels when the front end shows pixels (then
    // the drawing goes to its surface and the cell grid stays blank).
    const ScreenLayout& Layout() const { return target_->Layout(); }
    DrawTarget& Target() { return *target_; }
    Frontend* GetFrontend() const { return frontend_; }
    // Paints every window that has an invalid region, now.
    void UpdateScreen();
    // Paints, then hands the grid's changed rows (or the surface's damage) to the front end.
    void FlushScreen();

    // ---- platform-internal from here on ----
    WindowRecord* Find(WindowHandle window) const {
        const uintptr_t value = reinterpret_cast<uintptr_t>(window);
        const uint32_t index = static_cast<uint32_t>(value & 0xFFFF);
        if (index == 0 || index > windows_.size())
            return nullptr;
        const WindowSlot& slot = windows_[index - 1];
        if (!slot.record || slot.generation != static_cast<uint32_t>(value >> 16))
            return nullptr;
        return slot.record.get();
    }
    WindowHandle Desktop() const { return desktop_; }
    WindowHandle NavigationBar() const { return navigationBar_; }
    const ClassRecord* FindClass(const char16_t* name) const;
    const ClassRecord& ClassOf(const WindowRecord& record) const {
        return classes_[record.classIndex];
    }

    WindowHandle NewWindow(size_t classIndex); // a record in a free slot; null when full
    void FreeWindow(WindowHandle window);      // the handle goes stale; memory kept until safe

    uint16_t AddClass(const WindowClass& info);
    size_t IndexOfClass(const ClassRecord* record) const {
        return static_cast<size_t>(record - classes_.data());
    }

    // The brushes, pens and device contexts (defined by gdi).
    GdiTable gdi;

    // The routed input and the posted messages.
    std::deque<Message> posted;
    std::deque<Message> input;
    bool quitPosted = false;
    int quitCode = 0;
    bool inputEnded = false;
    bool endRequested = false; // the input ended from outside: the program keeps its work

    WindowHandle focus = nullptr;
    WindowHandle active = nullptr;
    uint8_t keyModifiers = 0; // of the key message last taken from the queue
    std::u16string clipboard;
    struct Caret {
        WindowHandle window = nullptr;
        int column = 0;
        int row = 0;
        bool shown = false;
    };
    Caret caret;
    uint32_t tick = 0;
    uint32_t flushes = 0; // screens handed to the front end
    int depth = 0;        // procedures running (sends and dispatches)
    int screenRows = 24;  // the cell screen's rows (core/screen_rows.h)

    // The device shell, installed with the device; reset first when the system goes.
    std::unique_ptr<DeviceShellHooks> shell;
    // Runs once each time a loop has nothing to do, before it waits (the process entry polls
    // its other sources here).
    std::function<void()> idle;
    // Descriptors the windows wait on; their messages are posted when the loop is idle.
    DescriptorWatch descriptors;
    // FindTopLevelWindow found no top-level window with this title (the process entry asks another
    // copy of the program).
    std::function<void(const char16_t* title)> windowNotFound;

    // Frees the records of destroyed windows; only when no procedure is running.
    void ReleaseGraveyard();

private:
    struct WindowSlot {
        uint32_t generation = 1;
        std::unique_ptr<WindowRecord> record;
    };

    // The newest of the live systems.
    static inline WindowSystem* current_ = nullptr;
    friend void SetCurrentSystem();

    Frontend* frontend_ = nullptr;
    CellGrid grid_{80, 24};
    std::unique_ptr<DrawTarget> target_;
    std::vector<WindowSlot> windows_;
    std::vector<uint32_t> freeWindows_;
    std::vector<std::unique_ptr<WindowRecord>> graveyard_;
    std::vector<ClassRecord> classes_;
    WindowHandle desktop_ = nullptr;
    WindowHandle navigationBar_ = nullptr;
};

} // namespace platform
