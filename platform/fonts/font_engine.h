#pragma once
// The text engine of the pixel drawing: fontconfig finds a font for every character,
// HarfBuzz shapes runs, FreeType rasterises glyphs at the surface's size.

#include "platform/render/text_engine.h"

#include <memory>

namespace platform {

// Null when no font at all can be found.
std::unique_ptr<TextEngine> MakeFontEngine();

} // namespace platform
