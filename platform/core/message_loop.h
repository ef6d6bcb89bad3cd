#pragma once
// Sending (nested, synchronous) and posting (queued) messages, and the steps of a message loop.

#include "platform/base/handle.h"
#include "platform/core/messages.h"

#include <cstdint>
#include <string_view>

namespace platform {

// Calls the window's procedure now and returns its result; 0 for a stale handle.
LResult SendMessage(WindowHandle window, uint32_t message, WParam wParam, LParam lParam);
// Queues the message; a null window makes a message for the loop itself. False for a stale
// handle.
bool PostMessage(WindowHandle window, uint32_t message, WParam wParam, LParam lParam);
// The next WaitForMessage of any loop returns false with the code.
void PostQuit(int code);

// Takes the next message: posted messages first, then the quit message, then input, then a
// paint message for an invalid window; waits for input when there is none. Returns false for
// the quit message (and when no input can come any more). Filters are not supported: pass
// null and 0.
bool WaitForMessage(Message* message, WindowHandle window, uint32_t first, uint32_t last);
// Like WaitForMessage without waiting; false when nothing is there. remove 0 leaves it queued.
bool PollMessage(Message* message, WindowHandle window, uint32_t first, uint32_t last,
                 uint32_t remove);
// Paints every window that is invalid and shows the screen now, without taking posted
// messages or input (they wait for the loop): a first frame before long work, such as reading
// a large course, which then fills in.
void ShowScreenNow();
// A key-down message made from a typed character posts its character message(s).
bool TranslateKeys(const Message* message);
LResult DispatchToWindow(const Message* message);

// Accelerator tables: the step exists for loops written against it; none is ever loaded, so
// it never translates.
struct AcceleratorTag;
using Haccel = AcceleratorTag*;
int ApplyAccelerators(WindowHandle window, Haccel table, const Message* message);

// Modifier keys held for the key message last taken (virtual keys Shift 16, Control 17,
// Menu 18): the high bit set when held.
int16_t GetKeyState(int virtualKey);

// The text of the last paste from the terminal, or of the last copy or cut in an edit box.
const char16_t* GetClipboardText();
// Puts text on the clipboard, and offers it to the front end's own clipboard (the terminal's,
// where it takes one).
void SetClipboardText(std::u16string_view text);
// Names what the program shows (the open course) to a front end with a title of its own, the
// window's; a terminal's front end has none.
void SetDesktopTitle(std::u16string_view title);

} // namespace platform
