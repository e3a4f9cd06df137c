// The game's icon as the menu entry and the window show it.

#include <gtest/gtest.h>

#include <cstddef>

#include "game/assets/DesktopIcon.h"

namespace {

// Draws the icon in memory and checks its pixels, with no image file to compare against. One test
// covers the tile's shape, corner transparency and repeatable output at several sizes; the other
// counts gold and red pixels in each half to confirm the layout.
struct Pixel {
    int r, g, b, a;
};
Pixel at(const DesktopIcon& icon, int col, int row) {
    // Pixels are stored row by row, four bytes each: at size 16, column 15 of row 15 starts at
    // byte 1020 of 1024.
    const std::uint8_t* p = &icon.rgba[(std::size_t(row) * icon.size + col) * 4];
    return {p[0], p[1], p[2], p[3]};
}

}  // namespace

TEST(DesktopIcon, EverySizeIsASquareTileWithTransparentCorners) {
    for (int size : {16, 64, 128}) {
        SCOPED_TRACE(size);
        const DesktopIcon icon = drawDesktopIcon(size);
        ASSERT_EQ(icon.size, size);
        ASSERT_EQ(icon.rgba.size(), std::size_t(size) * size * 4);
        for (auto [col, row] :
             {std::pair{0, 0}, {size - 1, 0}, {0, size - 1}, {size - 1, size - 1}})
            EXPECT_EQ(at(icon, col, row).a, 0) << "corner " << col << "," << row;
        EXPECT_EQ(at(icon, size / 2, size / 2).a, 255);
        // Integer division puts the probed row at 1, 2 and 3 for sizes 16, 64 and 128.
        EXPECT_EQ(at(icon, size / 2, 2 * size / 100 + 1).a, 255) << "the tile reaches the top edge";
        EXPECT_EQ(drawDesktopIcon(size).rgba, icon.rgba) << "the same size gives the same bytes";
    }
}

// What must read at 64 px: the gold crown above, the red car below it.
TEST(DesktopIcon, TheCrownSitsAboveTheRedCar) {
    const DesktopIcon icon = drawDesktopIcon(64);
    int goldTop = 0, goldBottom = 0, redTop = 0, redBottom = 0;
    for (int row = 0; row < 64; ++row)
        for (int col = 0; col < 64; ++col) {
            const Pixel p = at(icon, col, row);
            // Gold needs green above 150 and red needs it below 100, so no pixel counts as both.
            const bool gold = p.r > 200 && p.g > 150 && p.b < 110;
            const bool red = p.r > 150 && p.g < 100 && p.b < 110;
            (row < 32 ? goldTop : goldBottom) += gold;
            (row < 32 ? redTop : redBottom) += red;
        }
    // 4096 / 40 asks for more than 102 gold pixels; the car's bound below asks for more than 273.
    EXPECT_GT(goldTop, 64 * 64 / 40) << "too little crown in the upper half";
    EXPECT_LT(goldBottom, goldTop / 10) << "gold below the crown";
    EXPECT_GT(redBottom, 64 * 64 / 15) << "too little car in the lower half";
    EXPECT_GT(redBottom, redTop) << "the car is not below the crown";
}
