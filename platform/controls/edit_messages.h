#pragma once
// Messages and notifications of the edit box.

#include <cstdint>

namespace platform {

namespace EditMsg {
// wParam: start, lParam: end (signed). Start -1 drops the selection; end -1 means the end of
// the text. The dialog manager sends (0, -1) when the keyboard moves the focus to the box.
constexpr uint32_t SetSelection = 177;
} // namespace EditMsg

// Sent to the parent in the high word of a command message's first parameter.
namespace EditNotify {
constexpr uint16_t Changed = 768; // the user changed the text (typing, keys, paste)
} // namespace EditNotify

} // namespace platform
