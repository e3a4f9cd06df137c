// raycastAll: every collider on the segment, nearest first, triggers included unless
// the query ignores them.

#include "tests/engine/physics/PhysicsFixture.h"

namespace engine::test {
namespace {

using Kind = PhysicsFixture::Kind;

class RaycastTest : public PhysicsFixture {};

std::vector<std::string> names(const std::vector<RaycastHit>& hits) {
    std::vector<std::string> out;
    for (const RaycastHit& h : hits)
        out.push_back(h.gameObject->name());
    return out;
}

TEST_F(RaycastTest, ReportsEveryColliderNearestFirstTriggersIncluded) {
    // Made far to near, so the order cannot come from creation order.
    box("far-static", Kind::Static, {15, 0, 0});
    box("beyond", Kind::Static, {30, 0, 0});
    box("mid-trigger", Kind::Static, {10, 0, 0}, true);
    box("near-kinematic", Kind::Kinematic, {5, 0, 0});
    box("off-axis", Kind::Static, {8, 3, 0});
    // A building with two colliders on the ray: it is reported once per collider.
    GameObject* building = box("building", Kind::Kinematic, {20, 0, 0});
    GameObject* wing = building->addChild("wing");
    wing->transform().setLocalPosition({2, 0, 0});
    wing->addComponent<BoxCollider>();
    step();

    const auto hits = physics.raycastAll({0, 0, 0}, {2, 0, 0}, 25.0f);
    EXPECT_EQ(names(hits), (std::vector<std::string>{"near-kinematic", "mid-trigger", "far-static",
                                                     "building", "wing"}));
    ASSERT_EQ(hits.size(), 5u);
    EXPECT_NEAR(hits[0].distance, 4.5f, 1e-3f);
    EXPECT_NEAR(hits[0].point.x, 4.5f, 1e-3f);
    EXPECT_NEAR(hits[0].normal.x, -1.0f, 1e-3f);
    EXPECT_EQ(hits[0].rigidbody, hits[0].gameObject->getComponent<Rigidbody>());
    EXPECT_TRUE(hits[1].collider->isTrigger);
    EXPECT_EQ(hits[4].rigidbody, building->getComponent<Rigidbody>());
    for (std::size_t i = 1; i < hits.size(); ++i)
        EXPECT_LE(hits[i - 1].distance, hits[i].distance);

    // Too short to reach anything, and no direction at all.
    EXPECT_TRUE(physics.raycastAll({0, 0, 0}, {1, 0, 0}, 4.0f).empty());
    EXPECT_TRUE(physics.raycastAll({0, 0, 0}, {0, 0, 0}, 40.0f).empty());
}

TEST_F(RaycastTest, SeesObjectsWhereGameCodeJustPutThem) {
    GameObject* zombie = box("zombie", Kind::Static, {0, 0, 50}, true);
    GameObject* car = box("car", Kind::Kinematic, {0, 0, 60});
    step();
    zombie->transform().setPosition({6, 0, 0});  // no physics step in between
    car->transform().setPosition({3, 0, 0});
    EXPECT_EQ(names(physics.raycastAll({0, 0, 0}, {1, 0, 0}, 10.0f)),
              (std::vector<std::string>{"car", "zombie"}));
}

// A line of sight leaves every trigger out (of a body or of none) and still sees the
// solid colliders where game code just put them, however the scene changed since the
// last step: a collider switched on or off, a body added.
TEST_F(RaycastTest, IgnoringTriggersSeesOnlySolidCollidersAsTheyAreNow) {
    box("loose-trigger", Kind::Static, {4, 0, 0}, true);
    box("body-trigger", Kind::Kinematic, {6, 0, 0}, true);
    GameObject* wall = box("wall", Kind::Static, {0, 0, 50});
    GameObject* car = box("car", Kind::Kinematic, {0, 0, 60});
    GameObject* walker = box("walker", Kind::Static, {0, 0, 70}, true);
    step();
    wall->transform().setPosition({8, 0, 0});  // no physics step in between
    car->transform().setPosition({3, 0, 0});
    walker->transform().setPosition({5, 0, 0});
    const auto solid = [&] {
        return names(physics.raycastAll({0, 0, 0}, {1, 0, 0}, 10.0f, Physics::Triggers::Ignore));
    };
    EXPECT_EQ(solid(), (std::vector<std::string>{"car", "wall"}));
    EXPECT_EQ(names(physics.raycastAll({0, 0, 0}, {1, 0, 0}, 10.0f)),
              (std::vector<std::string>{"car", "loose-trigger", "walker", "body-trigger", "wall"}));

    box("new-post", Kind::Static, {2, 0, 0});  // switched on since the last step
    car->getComponent<BoxCollider>()->setEnabled(false);
    EXPECT_EQ(solid(), (std::vector<std::string>{"new-post", "wall"}));
    // A body added under the wall takes its collider into its compound.
    wall->addComponent<Rigidbody>()->isKinematic = true;
    wall->transform().setPosition({9, 0, 0});
    const auto hits = physics.raycastAll({0, 0, 0}, {1, 0, 0}, 10.0f, Physics::Triggers::Ignore);
    EXPECT_EQ(names(hits), (std::vector<std::string>{"new-post", "wall"}));
    ASSERT_EQ(hits.size(), 2u);
    EXPECT_NEAR(hits[1].distance, 8.5f, 1e-3f);
    EXPECT_EQ(hits[1].rigidbody, wall->getComponent<Rigidbody>());
}

// A query for one tag lists what the line of sight without triggers lists, less the
// colliders of other objects, in the same order; it skips the sync while the tagged
// colliders stand still, so each way one of them can change must still reach it.
TEST_F(RaycastTest, TaggedQueryListsTheTaggedHitsOfTheLineOfSightAsTheyAreNow) {
    const auto tagged = [](GameObject* o) {
        o->setTag("build");
        return o;
    };
    GameObject* tower = tagged(box("tower", Kind::Kinematic, {8, 0, 0}));
    tower->addComponent<BoxCollider>()->center = {1, 0, 0};  // a second box on its body
    tagged(box("shed", Kind::Static, {4, 0, 0}));
    tagged(box("tagged-trigger", Kind::Kinematic, {5, 0, 0}, true));
    GameObject* car = box("car", Kind::Kinematic, {2, 0, 0});
    box("far", Kind::Static, {0, 0, 30});
    step();
    const auto both = [&] {
        std::vector<std::string> all;
        for (const RaycastHit& h :
             physics.raycastAll({0, 0, 0}, {1, 0, 0}, 12.0f, Physics::Triggers::Ignore))
            if (h.gameObject->compareTag("build")) all.push_back(h.gameObject->name());
        return std::pair(names(physics.raycastTagged({0, 0, 0}, {1, 0, 0}, 12.0f, "build")), all);
    };
    const auto expectSame = [&](const std::vector<std::string>& wanted, const char* after) {
        const auto [fromTagged, fromAll] = both();
        EXPECT_EQ(fromTagged, wanted) << after;
        EXPECT_EQ(fromAll, wanted) << after;
    };
    expectSame({"shed", "tower", "tower"}, "a step");
    const auto hits = physics.raycastTagged({0, 0, 0}, {1, 0, 0}, 12.0f, "build");
    ASSERT_EQ(hits.size(), 3u);
    EXPECT_NEAR(hits[1].distance, 7.5f, 1e-3f);
    EXPECT_EQ(hits[1].rigidbody, tower->getComponent<Rigidbody>());

    car->transform().setPosition({6, 0, 0});  // an untagged object moved: nothing to see
    expectSame({"shed", "tower", "tower"}, "the car moved");
    tower->transform().setPosition({0, 0, 20});  // no physics step in between
    expectSame({"shed"}, "the tower moved away");
    tower->transform().setPosition({10, 0, 0});
    tagged(box("post", Kind::Static, {1, 0, 0}));  // switched on since the last step
    expectSame({"post", "shed", "tower", "tower"}, "a post put up");
    step();
    tower->getComponents<BoxCollider>()[1]->setEnabled(false);
    car->setTag("build");  // a tag given, with the car where it stood
    expectSame({"post", "shed", "car", "tower"}, "a box off, a tag on");
    EXPECT_TRUE(physics.raycastTagged({0, 0, 0}, {1, 0, 0}, 12.0f, "").empty());
}

// The physics skips static boxes whose transforms did not change; every way a box can
// change without its own transform being set must still reach it.
TEST_F(RaycastTest, StaticBoxesFollowTheirParentsScaleShapeAndReparenting) {
    GameObject* block = engine.world().createObject("block");
    GameObject* wall = block->addChild("wall");
    auto* box = wall->addComponent<BoxCollider>();
    GameObject* other = engine.world().createObject("other");
    other->transform().setPosition({0, 0, 40});
    step();
    auto hitsWall = [&](Vec3 from) {
        return physics.raycastAll(from, {1, 0, 0}, 5.0f).size() == 1;
    };
    EXPECT_TRUE(hitsWall({-2, 0, 0}));

    block->transform().setPosition({0, 0, 10});  // the parent moves, the wall's own transform not
    step();
    EXPECT_FALSE(hitsWall({-2, 0, 0}));
    EXPECT_TRUE(hitsWall({-2, 0, 10}));

    box->center = {0, 0, 5};  // the shape changes in place
    step();
    EXPECT_TRUE(hitsWall({-2, 0, 15}));

    block->transform().setLocalScale({1, 4, 1});  // taller through the parent's scale
    step();
    EXPECT_TRUE(hitsWall({-2, 1.5f, 15}));

    wall->setParent(other, false);  // the same local pose under another parent
    step();
    EXPECT_FALSE(hitsWall({-2, 0, 15}));
    EXPECT_TRUE(hitsWall({-2, 0, 45}));
}

}  // namespace
}  // namespace engine::test
