#pragma once
// Messages a menu bar answers.

#include <cstdint>

namespace platform {

namespace MenuBarMsg {
constexpr uint32_t GetMenu = 1426; // both parameters 0; result: the bar's live menu
} // namespace MenuBarMsg

} // namespace platform
