#pragma once
// Message and notification numbers of the drop-down list combo box.

#include <cstdint>

namespace platform {

namespace ComboMsg {
constexpr uint32_t AddString = 323;           // lParam: text; result: its index
constexpr uint32_t GetCurrentSelection = 327; // result: the selected index or -1
constexpr uint32_t ResetContent = 331;        // removes every item
constexpr uint32_t SetCurrentSelection = 334; // wParam: index (-1 clears); result: index or -1
} // namespace ComboMsg

// Sent to the parent in the high word of a command message's first parameter.
namespace ComboNotify {
constexpr uint16_t SelectionChanged = 1;
} // namespace ComboNotify

} // namespace platform
