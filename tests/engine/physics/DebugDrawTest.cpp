// Physics in the debug view: each collider taking part in physics is emitted as the
// 12 edges of its box in the world (scale, rotation and centre applied), triggers in
// their own colour, and a collider switched off is not drawn.

#include <algorithm>
#include <vector>

#include "engine/core/DebugDraw.h"
#include "tests/engine/physics/PhysicsFixture.h"

namespace engine::test {
namespace {

using Line = DebugLines::Line;

// The 12 edges of the box: 4 along each of its axes, each as long as the box is that
// way, every end a corner of the box.
void expectBoxEdges(const std::vector<Line>& edges, Vec3 center, Quat rotation, Vec3 half) {
    ASSERT_EQ(edges.size(), 12u);
    int along[3] = {0, 0, 0};
    for (const Line& e : edges) {
        for (Vec3 end : {e.from, e.to}) {
            const Vec3 local = glm::inverse(rotation) * (end - center);
            for (int axis = 0; axis < 3; ++axis)
                EXPECT_NEAR(std::abs(local[axis]), half[axis], 1e-4f) << "not a corner";
        }
        const Vec3 d = glm::inverse(rotation) * (e.to - e.from);
        for (int axis = 0; axis < 3; ++axis)
            if (std::abs(d[axis]) > 1e-4f) {
                EXPECT_NEAR(std::abs(d[axis]), 2.0f * half[axis], 1e-4f);
                ++along[axis];
            }
    }
    EXPECT_EQ(along[0], 4);
    EXPECT_EQ(along[1], 4);
    EXPECT_EQ(along[2], 4);
}

class PhysicsDebugDrawTest : public PhysicsFixture {};

TEST_F(PhysicsDebugDrawTest, EachColliderIsTheTwelveEdgesOfItsBox) {
    GameObject* wall = box("wall", Kind::Static, {1, 2, 3}, false, {2, 4, 6});
    const Quat turn = quatFromEuler({0, 30, 0});
    wall->transform().setRotation(turn);
    wall->transform().setLocalScale({2, 1, 1});
    GameObject* zone = box("zone", Kind::Kinematic, {-5, 0, 0}, true);
    step();

    DebugLines lines;
    physics.debugDraw(lines);
    EXPECT_EQ(lines.lines().size(), 24u);
    expectBoxEdges(lines.inColour(DebugDraw::kCollider), {1, 2, 3}, turn, {2, 2, 3});
    expectBoxEdges(lines.inColour(DebugDraw::kTrigger), {-5, 0, 0}, kQuatIdentity, Vec3(0.5f));

    // Switched off, or its object hidden: it takes no part in physics and is not drawn.
    zone->getComponent<BoxCollider>()->setEnabled(false);
    wall->setActive(false);
    lines.clear();
    physics.debugDraw(lines);
    EXPECT_TRUE(lines.lines().empty());
}

}  // namespace
}  // namespace engine::test
