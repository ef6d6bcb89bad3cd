#pragma once
// Resizing a colour glyph's bitmap: a colour font's strike has one size, text wants another.

#include "platform/fonts/glyph_bitmap.h"

namespace platform {

// Scales a premultiplied bitmap by factor (> 0), averaging the source pixels each target
// pixel covers; left and top scale with it.
GlyphBitmap ScaleBitmap(const GlyphBitmap& source, double factor);

} // namespace platform
