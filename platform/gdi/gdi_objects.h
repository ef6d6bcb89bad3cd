#pragma once
// Brushes and pens: created, selected into a device context and deleted by their creator.

#include "platform/base/handle.h"
#include "platform/gdi/colour.h"

namespace platform {

namespace StockObject {
constexpr int WhiteBrush = 0;
constexpr int LightGrayBrush = 1;
constexpr int GrayBrush = 2;
constexpr int DarkGrayBrush = 3;
constexpr int BlackBrush = 4;
constexpr int NullBrush = 5;
constexpr int WhitePen = 6;
constexpr int BlackPen = 7;
constexpr int NullPen = 8;
} // namespace StockObject

namespace PenStyle {
constexpr int Solid = 0;
constexpr int Null = 5;
} // namespace PenStyle

BrushHandle MakeSolidBrush(ColorRef colour);
PenHandle MakePen(int style, int width, ColorRef colour);
GraphicsObject StockGraphicsObject(int index);
// Selects a brush or pen into the context and returns the one it replaces; null on failure.
GraphicsObject SelectGraphicsObject(PaintContext dc, GraphicsObject object);
// Deletes a brush or pen. Stock objects and objects selected into a context are not deleted.
bool DeleteGraphicsObject(GraphicsObject object);

// The colour of a solid brush; false for the null brush or no brush.
bool GetBrushColour(BrushHandle brush, ColorRef* colour);

} // namespace platform
