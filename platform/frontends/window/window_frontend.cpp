#include "platform/frontends/window/window_frontend.h"

namespace platform {

std::unique_ptr<Frontend> MakeWindowFrontend() { return nullptr; }

} // namespace platform
