/*
 * Checks that cell rectangles turned into pixels come back unchanged, for every pair of rows and a
 * few columns.
 */
#include "platform/deviceshell/cell_rects.h"
#include "platform/render/geometry.h"

#include <gtest/gtest.h>

using namespace platform;

TEST(CellRects, EveryCellRectangleComesBackFromItsPixels) {
    for (int top = 0; top < ScreenRows; ++top)
        for (int bottom = top + 1; bottom <= ScreenRows; ++bottom)
            for (int left : {0, 1, 40, 79})
                for (int right : {left + 1, 80}) {
                    const Rect cells{left, top, right, bottom};
                    // Rows have no whole pixel height: the 22 between the bars share 268 pixels,
                    // so uneven edges must still map back exactly.
                    EXPECT_EQ(PixelsToCells(CellsToPixels(cells)), cells)
                        << left << "," << top << "," << right << "," << bottom;
                }
    // The bars keep the device's pixels.
    EXPECT_EQ(CellsToPixels(Rect{0, 23, 80, 24}), (Rect{0, 294, 240, 320}));
    EXPECT_EQ(CellsToPixels(Rect{0, 1, 80, 23}), (Rect{0, 26, 240, 294}));
}
