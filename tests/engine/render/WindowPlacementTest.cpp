// Where the window opens: the default fits the display's usable area keeping the
// portrait shape, and a remembered place is brought back onto a display that exists.

#include <gtest/gtest.h>

#include "engine/render/WindowPlacement.h"

using engine::DisplayArea;
using engine::WindowPlace;

namespace {

std::string describe(const WindowPlace& p) {
    return std::to_string(p.width) + "x" + std::to_string(p.height) + " at " + std::to_string(p.x) +
           "," + std::to_string(p.y);
}

TEST(WindowPlacementTest, TheDefaultWindowFitsTheUsableArea) {
    struct Case {
        const char* what;
        DisplayArea area;
        WindowPlace expected;
    };
    const Case cases[] = {
        // Room to spare: the size as asked, centred below its title bar.
        {"1920x1080 with a bottom panel", {0, 0, 1920, 1040}, {690, 56, 540, 960}},
        {"tall enough exactly", {0, 0, 800, 992}, {130, 32, 540, 960}},
        // Too short: scaled down to the usable height, still 9:16.
        {"1366x768 with a top panel", {0, 28, 1366, 740}, {484, 60, 398, 708}},
        {"1280x720", {0, 0, 1280, 720}, {446, 32, 387, 688}},
        // Too narrow (a portrait strip), scaled by the width.
        {"a narrow strip", {100, 0, 270, 2000}, {100, 776, 270, 480}},
        {"a second display to the left", {-1600, 0, 1600, 900}, {-1044, 32, 488, 868}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const WindowPlace got = engine::fitWindow(c.area, 540, 960);
        EXPECT_EQ(got, c.expected) << describe(got);
        EXPECT_LE(got.y + got.height, c.area.y + c.area.height) << "the bottom is on the screen";
        EXPECT_GE(got.y - engine::kWindowTitleRoom, c.area.y) << "so is the title bar";
        EXPECT_NEAR(static_cast<double>(got.width) / got.height, 9.0 / 16.0, 0.005);
    }
}

TEST(WindowPlacementTest, ARememberedPlaceComesBackOnADisplayThatExists) {
    const std::vector<DisplayArea> two = {{0, 0, 1920, 1040}, {1920, 0, 1366, 768}};
    struct Case {
        const char* what;
        WindowPlace remembered;
        std::vector<DisplayArea> displays;
        WindowPlace expected;
    };
    const Case cases[] = {
        {"where it was", {300, 100, 432, 768}, two, {300, 100, 432, 768}},
        {"on the second display", {2000, 40, 300, 533}, two, {2000, 40, 300, 533}},
        {"hanging off the right edge", {3100, 50, 300, 533}, two, {2986, 50, 300, 533}},
        {"above the top", {200, -300, 540, 960}, two, {200, 32, 540, 960}},
        {"mostly on the second display, too tall for it",
         {1800, 0, 540, 960},
         two,
         {1920, 32, 414, 736}},
        {"its display unplugged", {2000, 40, 300, 533}, {{0, 0, 1920, 1040}}, {810, 269, 300, 533}},
        {"no display known", {5, 6, 7, 8}, {}, {5, 6, 7, 8}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const WindowPlace got = engine::placeWindow(c.remembered, c.displays);
        EXPECT_EQ(got, c.expected) << describe(got);
    }
}

}  // namespace
