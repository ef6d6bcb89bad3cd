#pragma once
// The window front end: the device's screen drawn in pixels in a desktop window.

#include "platform/frontends/frontend.h"

#include <memory>

namespace platform {

// Null when no window can be opened (no display).
std::unique_ptr<Frontend> MakeWindowFrontend();

} // namespace platform
