#include "platform/render/screen_layout.h"

#include "platform/render/geometry.h"

namespace platform {

int ScreenLayout::Width() const {
    return Pixels() ? ScreenWidthPixels : ScreenColumns;
}

int ScreenLayout::Height() const {
    return Pixels() ? ScreenHeightPixels : CurrentScreenRows();
}

int ScreenLayout::RowsIn(int units) const {
    if (units <= 0)
        return 0;
    if (!Pixels())
        return units;
    // A row that shows at least half is counted: a 12-pixel closed combo box holds its line.
    const int rows = (units + RowHeight() / 2) / RowHeight();
    return rows > 0 ? rows : 1;
}

Rect ScreenLayout::FromPixels(const Rect& pixels) const {
    return Pixels() ? pixels : PixelsToCells(pixels);
}

Point ScreenLayout::UnitOfPixel(Point pixel) const {
    return Pixels() ? pixel : PixelToCell(pixel);
}

Point ScreenLayout::PixelOfUnit(Point unit) const {
    return Pixels() ? unit : CellCentre(unit);
}

} // namespace platform
