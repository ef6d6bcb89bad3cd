/*
 * Creates the window behind a Window object and registers the class of the program's own windows.
 * Object and window are tied together in one of two ways: WindowProc does it during creation for
 * the program's class, and Create does it afterwards for a control of another class by replacing
 * its procedure. RegisterWindowClass has to succeed before a window of the program's class can be
 * made.
 */
#include "framework/window.h"

#include "framework/app_base.h"
#include "platform/core/styles.h"
#include "platform/core/window_class.h"
#include "platform/core/windows.h"

bool Window::PreCreateWindow(WindowCreateParams* params) {
    if (params->className == nullptr)
        params->className = ProgramWindowClass;
    return true;
}

int32_t Window::Create(uint32_t exStyle, const char16_t* className, const char16_t* title,
                       uint32_t style, int32_t x, int32_t y, int32_t width, int32_t height,
                       platform::WindowHandle parent, platform::MenuHandle menu) {
    // Serves as the success mark: only attaching sets it, and the test at the end relies on that.
    handle = nullptr;
    WindowCreateParams params;
    params.menu = menu;
    params.parent = parent;
    params.height = height;
    params.width = width;
    params.y = y;
    params.x = x;
    params.style = style;
    params.title = title;
    params.className = className;
    params.exStyle = exStyle;

    if (PreCreateWindow(&params)) {
        // Windows of the program's class attach this object at their creation message.
        const platform::WindowHandle window = platform::MakeWindow(
            params.exStyle, params.className, params.title, params.style, params.x, params.y,
            params.width, params.height, params.parent, params.menu, ProgramModule(), this);
        // The creation message may have set handle before creation failed, so it is cleared again.
        if (window == nullptr) {
            handle = nullptr;
        } else {
            const auto current = reinterpret_cast<platform::WindowProcedure>(
                platform::GetWindowSlot(window, platform::WindowLong::Procedure));
            // A window that already runs WindowProc must not call it again for what is left
            // unhandled: that would never end.
            if (className != nullptr && current != WindowProc) {
                // previousProc and the attached object must be in place before WindowProc is
                // installed, since its first message already needs both.
                previousProc = current;
                AttachObject(window, this);
                handle = window;
                platform::SetWindowSlot(window, platform::WindowLong::Procedure,
                                        reinterpret_cast<platform::LParam>(&WindowProc));
            } else {
                previousProc = nullptr;
            }
        }
    }
    // A 0 can also mean that OnInitDialog returned false; the window then still exists.
    if (handle != nullptr)
        return OnInitDialog() ? 1 : 0;
    return 0;
}

bool RegisterWindowClass() {
    platform::WindowClass info;
    info.style = 0;
    info.procedure = WindowProc;
    info.classExtra = 0;
    info.windowExtra = 0;
    info.instance = ProgramModule();
    info.icon = nullptr;
    info.cursor = nullptr;
    // The system window colour: index 5, plus one, with the system-colour flag.
    info.background = platform::SystemColourBackground | (5 + 1);
    info.menuName = nullptr;
    info.className = ProgramWindowClass;
    return platform::RegisterClass(&info) != 0;
}
