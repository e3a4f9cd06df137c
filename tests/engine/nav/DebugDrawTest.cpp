// Navigation in the debug view: the walkable mesh as its polygons' edges (a shared
// edge once), and a walking agent's way ahead and destination.

#include <algorithm>
#include <cmath>
#include <utility>
#include <vector>

#include "engine/core/DebugDraw.h"
#include "tests/engine/nav/NavFixture.h"

namespace engine::test {
namespace {

using Line = DebugLines::Line;

class NavDebugDrawTest : public NavFixture {};

// A flat square of ground: its walkable mesh is the square shrunk by the agents'
// radius, cut into polygons; their edges tile it with no edge drawn twice.
TEST_F(NavDebugDrawTest, TheWalkableMeshIsItsPolygonsEdgesEachOnce) {
    ground({0, 0, 0}, 20, 20);
    build();
    DebugLines lines;
    nav.debugDraw(lines);
    const std::vector<Line> edges = lines.inColour(DebugDraw::kWalkable);
    ASSERT_FALSE(edges.empty());
    EXPECT_EQ(edges.size(), lines.lines().size()) << "no agents, so only the mesh";

    float lowX = 1e9f, highX = -1e9f, lowZ = 1e9f, highZ = -1e9f;
    for (const Line& e : edges)
        for (Vec3 p : {e.from, e.to}) {
            EXPECT_NEAR(p.y, 0.0f, 0.3f);
            lowX = std::min(lowX, p.x), highX = std::max(highX, p.x);
            lowZ = std::min(lowZ, p.z), highZ = std::max(highZ, p.z);
        }
    // Inside the ground, kept off its edges by about the agents' radius (1.5).
    EXPECT_GT(lowX, -10.0f);
    EXPECT_LT(highX, 10.0f);
    EXPECT_LT(lowX, -7.0f);
    EXPECT_GT(highX, 7.0f);
    // No segment twice, either way round.
    for (std::size_t i = 0; i < edges.size(); ++i)
        for (std::size_t j = i + 1; j < edges.size(); ++j) {
            const bool same = (edges[i].from == edges[j].from && edges[i].to == edges[j].to) ||
                              (edges[i].from == edges[j].to && edges[i].to == edges[j].from);
            EXPECT_FALSE(same) << "edge " << i << " drawn again as " << j;
        }
    // The edges on the mesh's outline add up to its perimeter: nothing left out.
    auto onOutline = [&](const Line& e) {
        auto side = [](float a, float b, float at) {
            return std::abs(a - at) < 0.01f && std::abs(b - at) < 0.01f;
        };
        return side(e.from.x, e.to.x, lowX) || side(e.from.x, e.to.x, highX) ||
               side(e.from.z, e.to.z, lowZ) || side(e.from.z, e.to.z, highZ);
    };
    float outline = 0.0f;
    for (const Line& e : edges)
        if (onOutline(e)) outline += glm::length(e.to - e.from);
    EXPECT_NEAR(outline, 2.0f * ((highX - lowX) + (highZ - lowZ)), 0.05f);
}

TEST_F(NavDebugDrawTest, AWalkingAgentShowsItsWayAheadAndItsDestination) {
    ground({0, 0, 0}, 40, 40);
    build();
    NavMeshAgent* car = agent({-10, 0, 0});
    const Vec3 target{10, 0, 5};
    ASSERT_TRUE(car->setDestination(target));
    frames(10);
    ASSERT_TRUE(car->hasPath());

    DebugLines lines;
    nav.debugDraw(lines);
    const std::vector<Line> way = lines.inColour(DebugDraw::kPath);
    ASSERT_FALSE(way.empty());
    // A polyline from where the car is; on open ground the way ahead is straight to the
    // destination.
    const Vec3 at = car->transform().position();
    EXPECT_LT(glm::length(way.front().from - at), 0.05f);
    for (std::size_t i = 1; i < way.size(); ++i)
        EXPECT_EQ(way[i].from, way[i - 1].to);
    EXPECT_LT(glm::length(way.back().to - target), 0.1f);
    // The destination's cross: three segments through it.
    const std::vector<Line> mark = lines.inColour(DebugDraw::kDestination);
    ASSERT_EQ(mark.size(), 3u);
    for (const Line& l : mark)
        EXPECT_LT(glm::length((l.from + l.to) * 0.5f - car->destination()), 1e-4f);

    // Arrived: nothing of it is left to draw, only the mesh.
    ASSERT_TRUE(runUntilArrived(car, 20.0f));
    lines.clear();
    nav.debugDraw(lines);
    EXPECT_TRUE(lines.inColour(DebugDraw::kPath).empty());
    EXPECT_TRUE(lines.inColour(DebugDraw::kDestination).empty());
}

}  // namespace
}  // namespace engine::test
