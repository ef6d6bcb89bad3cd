#pragma once
// Windows: creation and destruction, the parent / owner / child tree, visibility, enabling,
// position and z-order, texts and the window slots. Every call rejects a stale handle.

#include "platform/base/handle.h"
#include "platform/core/styles.h"
#include "platform/system/module.h"

#include <cstdint>
#include <memory>

namespace platform {

// A child window (Style::Child) needs a parent and takes menu as its id; any other window is
// top-level and parent names its owner. Returns null when the class is unknown, the parent is
// not a window, or the creation message answered -1.
WindowHandle MakeWindow(uint32_t exStyle, const char16_t* className, const char16_t* title,
                        uint32_t style, int x, int y, int width, int height, WindowHandle parent,
                        MenuHandle menu, Instance instance, void* createParam);
// Destroys the window, the windows it owns and its children; their handles go stale.
bool DestroyWindow(WindowHandle window);
bool IsWindow(WindowHandle window);

WindowHandle GetDesktopWindow();
// The parent of a child window, the owner of a top-level one.
WindowHandle GetParent(WindowHandle window);
WindowHandle GetWindow(WindowHandle window, uint32_t relation); // platform::Relation
bool IsChild(WindowHandle parent, WindowHandle window);         // any depth
// The top-level window that contains the window (itself when it is top-level).
WindowHandle GetTopLevelWindow(WindowHandle window);
// A top-level window by class (null: any) and title (null: any).
WindowHandle FindTopLevelWindow(const char16_t* className, const char16_t* title);

// Returns whether the window was visible before. ShowCommand::Show activates a top-level window.
bool ShowWindow(WindowHandle window, int command);
bool IsWindowVisible(WindowHandle window); // the window and every ancestor visible
// Returns whether the window was disabled before.
bool EnableWindow(WindowHandle window, bool enable);
bool IsWindowEnabled(WindowHandle window);

// Flags from platform::PositionFlag; insertAfter InsertAtTop, InsertAtBottom or a sibling.
bool PlaceWindow(WindowHandle window, WindowHandle insertAfter, int x, int y, int width, int height,
                 uint32_t flags);
bool MoveWindow(WindowHandle window, int x, int y, int width, int height, bool repaint);
bool WindowRect(WindowHandle window, Rect* rect); // screen pixels
bool ClientRect(WindowHandle window, Rect* rect); // {0, 0, width, height}
bool ClientToScreen(WindowHandle window, Point* point);
bool ScreenToClient(WindowHandle window, Point* point);

bool SetWindowText(WindowHandle window, const char16_t* text);
// Copies at most maxCount - 1 characters and a NUL; returns the number copied.
int GetWindowText(WindowHandle window, char16_t* buffer, int maxCount);
int WindowTextLength(WindowHandle window);

// Indices from platform::WindowLong, or the byte offsets of the class's extra slots (a
// dialog's platform::DialogLong). Set returns the previous value; 0 for an unknown index.
LParam GetWindowSlot(WindowHandle window, int index);
LParam SetWindowSlot(WindowHandle window, int index, LParam value);
LResult CallProcedure(WindowProcedure procedure, WindowHandle window, uint32_t message,
                      WParam wParam, LParam lParam);

// A window's own state, destroyed with the window (see platform/core/window_data.h).
struct WindowData;
void SetWindowData(WindowHandle window, std::unique_ptr<WindowData> data);
WindowData* GetWindowData(WindowHandle window);

// System metrics 0 and 1: the screen's width and height in pixels.
namespace Metric {
constexpr int ScreenWidth = 0;
constexpr int ScreenHeight = 1;
} // namespace Metric
int SystemMetric(int index);

} // namespace platform
