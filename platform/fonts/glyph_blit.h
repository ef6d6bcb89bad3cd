#pragma once
// Blending a rasterised glyph onto the surface's pixels.

#include "platform/fonts/glyph_bitmap.h"
#include "platform/render/text_engine.h"

namespace platform {

// Draws glyph with its top-left at surface pixel (x, y): a mask in colour, colour pixels as
// they are, both blended over what is there, only where clip allows. Widens touched by the
// pixels it may have changed.
void BlitGlyph(PixelSurface& surface, const GlyphBitmap& glyph, int x, int y, Rgb colour,
               const PixelClip& clip, Rect& touched);

} // namespace platform
