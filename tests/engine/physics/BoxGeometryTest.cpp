// The box tests behind loose triggers: touching boxes (all fifteen separating axes),
// where a ray enters a box, and the grid that finds the boxes near a trigger.

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

#include "engine/physics/BoxGeometry.h"
#include "engine/physics/ProbeGrid.h"

namespace engine::detail {
namespace {

Quat turn(float degrees, Vec3 axis) {
    return glm::angleAxis(glm::radians(degrees), glm::normalize(axis));
}

struct TouchCase {
    const char* name;
    OrientedBox a, b;
    bool touch;
};

// Two rods crossing at right angles, each turned 45 degrees about its own length so
// the nearest parts are two edges: only the axis across both rods (up) can part them.
OrientedBox rod(Vec3 along, Vec3 at) {
    const Vec3 half = along.x != 0.0f ? Vec3(5, 0.1f, 0.1f) : Vec3(0.1f, 0.1f, 5);
    return orientedBox(at, turn(45, along), half);
}

class BoxesTouchTest : public ::testing::TestWithParam<TouchCase> {};

TEST_P(BoxesTouchTest, AgreesWithTheGeometry) {
    const TouchCase& c = GetParam();
    EXPECT_EQ(boxesTouch(c.a, c.b, 0.005f), c.touch);
    EXPECT_EQ(boxesTouch(c.b, c.a, 0.005f), c.touch);
}

const Quat kNone{1, 0, 0, 0};
INSTANTIATE_TEST_SUITE_P(
    Cases, BoxesTouchTest,
    ::testing::Values(
        TouchCase{"overlapping", orientedBox({0, 0, 0}, kNone, Vec3(1)),
                  orientedBox({1.5f, 0.2f, 0}, kNone, Vec3(1)), true},
        TouchCase{"apart_along_x", orientedBox({0, 0, 0}, kNone, Vec3(1)),
                  orientedBox({2.1f, 0, 0}, kNone, Vec3(1)), false},
        TouchCase{"faces_meeting", orientedBox({0, 0, 0}, kNone, Vec3(1)),
                  orientedBox({0, 2, 0}, kNone, Vec3(1)), true},
        TouchCase{"within_the_tolerance", orientedBox({0, 0, 0}, kNone, Vec3(1)),
                  orientedBox({0, 0, 2.003f}, kNone, Vec3(1)), true},
        TouchCase{"just_past_the_tolerance", orientedBox({0, 0, 0}, kNone, Vec3(1)),
                  orientedBox({0, 0, 2.01f}, kNone, Vec3(1)), false},
        // Bounds overlap, boxes do not: a turned box off the cube's corner.
        TouchCase{"turned_clear_of_a_corner", orientedBox({0, 0, 0}, kNone, Vec3(1)),
                  orientedBox({2.3f, 0, 2.3f}, turn(45, {0, 1, 0}), Vec3(1)), false},
        TouchCase{"turned_into_a_face", orientedBox({0, 0, 0}, kNone, Vec3(1)),
                  orientedBox({2.3f, 0, 0}, turn(45, {0, 1, 0}), Vec3(1)), true},
        TouchCase{"edges_apart", rod({1, 0, 0}, {0, 0, 0}), rod({0, 0, 1}, {0, 0.35f, 0}), false},
        TouchCase{"edges_crossing", rod({1, 0, 0}, {0, 0, 0}), rod({0, 0, 1}, {0, 0.25f, 0}), true},
        TouchCase{"one_inside_the_other", orientedBox({0, 0, 0}, kNone, Vec3(3)),
                  orientedBox({0.5f, 0, 0}, turn(30, {1, 1, 0}), Vec3(0.2f)), true},
        // A walker's centre just inside a building's wall, the rest of it outside.
        TouchCase{"a_centre_just_inside_a_face", orientedBox({0, 0, 0}, kNone, Vec3(6, 9, 6)),
                  orientedBox({5.99f, 1, 0}, turn(40, {0, 1, 0}), Vec3(0.4f, 1, 0.4f)), true},
        TouchCase{"a_turned_box_round_a_small_one",
                  orientedBox({1, 1, 1}, turn(35, {1, 0, 1}), Vec3(4, 2, 3)),
                  orientedBox({1.5f, 0.5f, 1}, kNone, Vec3(0.1f)), true}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(BoxGeometryTest, BoundsHoldATurnedBox) {
    const OrientedBox box = orientedBox({10, 0, 0}, turn(45, {0, 1, 0}), Vec3(1));
    EXPECT_NEAR(box.hi.x, 10 + std::sqrt(2.0f), 1e-5f);
    EXPECT_NEAR(box.lo.z, -std::sqrt(2.0f), 1e-5f);
    EXPECT_NEAR(box.hi.y, 1.0f, 1e-5f);
}

TEST(BoxGeometryTest, RayEntersThroughTheNearFace) {
    const OrientedBox box = orientedBox({10, 0, 0}, kNone, Vec3(1, 2, 3));
    const auto front = rayEntersBox(box, {0, 0, 0}, {1, 0, 0}, 20);
    ASSERT_TRUE(front);
    EXPECT_NEAR(front->distance, 9.0f, 1e-5f);
    EXPECT_NEAR(front->normal.x, -1.0f, 1e-5f);

    const auto back = rayEntersBox(box, {20, 1, 0}, {-1, 0, 0}, 20);
    ASSERT_TRUE(back);
    EXPECT_NEAR(back->distance, 9.0f, 1e-5f);
    EXPECT_NEAR(back->normal.x, 1.0f, 1e-5f);

    // A turned box: the ray meets its diamond point.
    const OrientedBox turned = orientedBox({10, 0, 0}, turn(45, {0, 1, 0}), Vec3(1));
    const auto point = rayEntersBox(turned, {0, 0, 0}, {1, 0, 0}, 20);
    ASSERT_TRUE(point);
    EXPECT_NEAR(point->distance, 10 - std::sqrt(2.0f), 1e-4f);
}

TEST(BoxGeometryTest, RayMissesStopsShortOrStartsInside) {
    const OrientedBox box = orientedBox({10, 0, 0}, kNone, Vec3(1));
    EXPECT_FALSE(rayEntersBox(box, {0, 0, 0}, {1, 0, 0}, 8.9f));   // stops short
    EXPECT_FALSE(rayEntersBox(box, {0, 1.5f, 0}, {1, 0, 0}, 20));  // beside it
    EXPECT_FALSE(rayEntersBox(box, {0, 0, 0}, {-1, 0, 0}, 20));    // away from it
    EXPECT_FALSE(rayEntersBox(box, {12, 0, 0}, {1, 0, 0}, 20));    // behind it
    const auto inside = rayEntersBox(box, {10.5f, 0, 0}, {0, 0, 1}, 5);
    ASSERT_TRUE(inside);
    EXPECT_EQ(inside->distance, 0.0f);
    EXPECT_NEAR(inside->normal.z, -1.0f, 1e-6f);
}

// A body gone to NaN or infinity is filed nowhere; the others are still found, once
// each, however many cells they cover.
TEST(ProbeGridTest, ABadBoxSpoilsNothingForTheOthers) {
    const float nan = std::nanf("");
    std::vector<OrientedBox> boxes = {
        orientedBox({nan, 0, 0}, kNone, Vec3(1)),
        orientedBox({0, 0, 0}, kNone, Vec3(40, 1, 1)),  // across several cells
        orientedBox({INFINITY, 0, 0}, kNone, Vec3(1)),
        orientedBox({100, 0, 100}, kNone, Vec3(1)),
    };
    ProbeGrid grid;
    grid.build(boxes);
    std::vector<int> seen;
    grid.forEachNear({-35, -1, -1}, {35, 1, 1}, [&](int i) { seen.push_back(i); });
    EXPECT_EQ(seen, std::vector<int>{1});
    seen.clear();
    grid.forEachNear({99, -1, 99}, {101, 1, 101}, [&](int i) { seen.push_back(i); });
    EXPECT_EQ(seen, std::vector<int>{3});
    seen.clear();
    grid.forEachNear({nan, 0, 0}, {nan, 0, 0}, [&](int i) { seen.push_back(i); });
    EXPECT_TRUE(seen.empty());
}

// Filing and asking agree wherever the bounds fall against the cells, on a grid
// whose cells are not a power of two wide: every query finds each box its bounds
// reach, as a walk over all of them would.
TEST(ProbeGridTest, FindsEveryBoxTheBoundsReachOnAnyCellWidth) {
    std::vector<OrientedBox> boxes;
    for (int i = 0; i < 60; ++i) {
        const float x = -650.0f + 21.7f * static_cast<float>(i);
        const float z = 650.0f - 19.3f * static_cast<float>(i % 23);
        boxes.push_back(orientedBox({x, 0, z}, turn(7.0f * static_cast<float>(i), {0, 1, 0}),
                                    Vec3(0.5f + 0.37f * static_cast<float>(i % 9), 1, 1.3f)));
    }
    boxes.push_back(orientedBox({660, 0, -660}, kNone, Vec3(1)));  // the grid 1,320 across
    ProbeGrid grid;
    grid.build(boxes);
    for (std::size_t q = 0; q < boxes.size(); ++q) {
        for (const float grow : {0.0f, 0.013f, 3.0f}) {
            const Vec3 lo = boxes[q].lo - Vec3(grow), hi = boxes[q].hi + Vec3(grow);
            std::vector<int> found;
            grid.forEachNear(lo, hi, [&](int i) { found.push_back(i); });
            std::sort(found.begin(), found.end());
            for (std::size_t i = 0; i < boxes.size(); ++i) {
                const bool reaches = boundsTouch(
                    boxes[i], orientedBox((lo + hi) * 0.5f, kNone, (hi - lo) * 0.5f), 0.0f);
                if (!reaches) continue;
                EXPECT_TRUE(std::binary_search(found.begin(), found.end(), static_cast<int>(i)))
                    << "box " << i << " missed by the query round box " << q;
            }
        }
    }
}

}  // namespace
}  // namespace engine::detail
