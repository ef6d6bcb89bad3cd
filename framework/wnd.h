#pragma once
// The base of every window object: the window it is attached to, the procedure a subclassed
// window had before, and the menu bar the object made for its window.

#include "platform/base/handle.h"

#include <cstdint>

namespace platform {
struct Message;
}

class Wnd {
public:
    Wnd() = default;
    Wnd(const Wnd&) = delete;
    Wnd& operator=(const Wnd&) = delete;
    // Destroys the attached window if it still exists.
    virtual ~Wnd();

    // `header` points at the notification record (source window, source id, code, ...).
    virtual platform::LResult OnNotify(int32_t code, void* header, bool* handled);
    virtual platform::LResult OnCommand(uint16_t id, uint16_t notifyCode,
                                        platform::WindowHandle control, bool* handled);
    virtual platform::LResult OnMessage(platform::WindowHandle window, uint32_t message,
                                        platform::WParam wParam, platform::LParam lParam,
                                        bool* handled);
    virtual bool OnInitDialog();
    // Offered every message the run's loop takes, before any dialog's keys; true keeps it from
    // going further. For keys a window answers whichever of its controls has the focus.
    virtual bool TakeMessage(const platform::Message& message);

    // handle when it still names a window, else null.
    platform::WindowHandle GetHandle() const;

    platform::WindowHandle CreateMenuBar(uint32_t menuId, uint32_t bitmapId, uint32_t bitmapCount,
                                         platform::WindowHandle parent);
    void FitToDesktop();
    platform::MenuHandle GetMenuBarMenu();

    platform::WindowHandle handle = nullptr;
    platform::WindowProcedure previousProc = nullptr;
    platform::WindowHandle menuBar = nullptr;

protected:
    // What the destructor does: destroys the attached window if it still exists, and forgets
    // it when the platform reports success. A derived destructor calls it first when the
    // window's last messages should still reach its own handlers.
    void DestroyAttachedWindow();
};
