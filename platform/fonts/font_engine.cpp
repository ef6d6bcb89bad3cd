#include "platform/fonts/font_engine.h"

namespace platform {

std::unique_ptr<TextEngine> MakeFontEngine() { return nullptr; }

} // namespace platform
