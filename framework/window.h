#pragma once
// A window that the program creates itself, or a control whose notifications an object takes.

#include "framework/wnd.h"

#include <cstdint>

// The creation record that PreCreateWindow may adjust, fields in creation order.
struct WindowCreateParams {
    void* createParam = nullptr;
    platform::MenuHandle menu = nullptr;
    platform::WindowHandle parent = nullptr;
    int32_t height = 0;
    int32_t width = 0;
    int32_t y = 0;
    int32_t x = 0;
    uint32_t style = 0;
    const char16_t* title = nullptr;
    const char16_t* className = nullptr;
    uint32_t exStyle = 0;
};

class Window : public Wnd {
public:
    // Supplies the class "Z4WndLib" when none is set.
    virtual bool PreCreateWindow(WindowCreateParams* params);

    // Creates the window and attaches this object; returns OnInitDialog()'s result, or 0 when
    // no window exists.
    int32_t Create(uint32_t exStyle, const char16_t* className, const char16_t* title,
                   uint32_t style, int32_t x, int32_t y, int32_t width, int32_t height,
                   platform::WindowHandle parent, platform::MenuHandle menu);
};

// The program's window class.
inline constexpr char16_t ProgramWindowClass[] = u"Z4WndLib";

bool RegisterWindowClass();
// Makes object the one that WindowProc hands the window's messages to, and the one a parent
// of the program's class reflects the window's notifications to.
void AttachObject(platform::WindowHandle window, Wnd* object);
platform::LResult WindowProc(platform::WindowHandle window, uint32_t message,
                             platform::WParam wParam, platform::LParam lParam);
