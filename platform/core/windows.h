#pragma once
// Windows: creation and destruction, the parent / owner / child tree, visibility, enabling,
// position and z-order, texts and the window slots. Every call rejects a stale handle.

#include "platform/core/handle.h"
#include "platform/core/styles.h"
#include "platform/system/module.h"

#include <cstdint>
#include <memory>

namespace platform {

// A child window (Style::Child) needs a parent and takes menu as its id; any other window is
// top-level and parent names its owner. Returns null when the class is unknown, the parent is
// not a window, or the creation message answered -1.
Hwnd CreateWindowEx(uint32_t exStyle, const char16_t* className, const char16_t* title,
                    uint32_t style, int x, int y, int width, int height, Hwnd parent, Hmenu menu,
                    Instance instance, void* createParam);
// Destroys the window, the windows it owns and its children; their handles go stale.
bool DestroyWindow(Hwnd window);
bool IsWindow(Hwnd window);

Hwnd GetDesktopWindow();
// The parent of a child window, the owner of a top-level one.
Hwnd GetParent(Hwnd window);
Hwnd GetWindow(Hwnd window, uint32_t relation); // platform::Relation
bool IsChild(Hwnd parent, Hwnd window);         // any depth
// The top-level window that contains the window (itself when it is top-level).
Hwnd GetTopLevelWindow(Hwnd window);
// A top-level window by class (null: any) and title (null: any).
Hwnd FindWindow(const char16_t* className, const char16_t* title);

// Returns whether the window was visible before. ShowCommand::Show activates a top-level window.
bool ShowWindow(Hwnd window, int command);
bool IsWindowVisible(Hwnd window); // the window and every ancestor visible
// Returns whether the window was disabled before.
bool EnableWindow(Hwnd window, bool enable);
bool IsWindowEnabled(Hwnd window);

// Flags from platform::PositionFlag; insertAfter InsertAtTop, InsertAtBottom or a sibling.
bool SetWindowPos(Hwnd window, Hwnd insertAfter, int x, int y, int width, int height,
                  uint32_t flags);
bool MoveWindow(Hwnd window, int x, int y, int width, int height, bool repaint);
bool GetWindowRect(Hwnd window, Rect* rect); // screen pixels
bool GetClientRect(Hwnd window, Rect* rect); // {0, 0, width, height}
bool ClientToScreen(Hwnd window, Point* point);
bool ScreenToClient(Hwnd window, Point* point);

bool SetWindowText(Hwnd window, const char16_t* text);
// Copies at most maxCount - 1 characters and a NUL; returns the number copied.
int GetWindowText(Hwnd window, char16_t* buffer, int maxCount);
int GetWindowTextLength(Hwnd window);

// Indices from platform::WindowLong, or the byte offsets of the class's extra slots (a
// dialog's platform::DialogLong). Set returns the previous value; 0 for an unknown index.
LParam GetWindowLong(Hwnd window, int index);
LParam SetWindowLong(Hwnd window, int index, LParam value);
LResult CallWindowProc(WindowProcedure procedure, Hwnd window, uint32_t message, WParam wParam,
                       LParam lParam);

// A window's own state, destroyed with the window (see platform/core/window_data.h).
struct WindowData;
void SetWindowData(Hwnd window, std::unique_ptr<WindowData> data);
WindowData* GetWindowData(Hwnd window);

// System metrics 0 and 1: the screen's width and height in pixels.
namespace Metric {
constexpr int ScreenWidth = 0;
constexpr int ScreenHeight = 1;
} // namespace Metric
int GetSystemMetrics(int index);

} // namespace platform
