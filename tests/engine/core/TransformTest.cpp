// A transform's pose in the world asked at once is bit for bit what position(),
// rotation() and lossyScale() give one by one, at every depth of the chain; its change
// stamps tell a mirror (physics, a camera's placement) what moved.

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <functional>
#include <memory>
#include <thread>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"

namespace engine {
namespace {

TEST(TransformTest, TheWorldPoseAtOnceIsExactlyTheThreeAsked) {
    Engine engine;
    GameObject* root = engine.world().createObject("root");
    GameObject* child = root->addChild("child");
    GameObject* grandchild = child->addChild("grandchild");
    for (GameObject* o : {root, child, grandchild}) {
        o->transform().setLocalPosition({1.3f, -0.7f, 2.9f});
        o->transform().setLocalRotation(
            glm::angleAxis(0.61f, glm::normalize(Vec3(0.3f, 1, -0.2f))));
        o->transform().setLocalScale({1.5f, 0.8f, 2.25f});
    }
    for (const GameObject* o : {root, child, grandchild}) {
        SCOPED_TRACE(o->name());
        const Transform& t = o->transform();
        const Transform::WorldPose pose = t.worldPose();
        EXPECT_EQ(pose.position, t.position());
        EXPECT_EQ(pose.rotation, t.rotation());
        EXPECT_EQ(pose.scale, t.lossyScale());
    }
}

template <class T>
bool sameBits(const T& a, const T& b) {
    return std::memcmp(&a, &b, sizeof(T)) == 0;
}

// A move of the position alone takes a change stamp and leaves the turn stamp; every
// other change (a turn, a scale, a new parent) takes both. Up the chain both are the
// newest there, with the chain's depth, as the physics reads them of a walker.
TEST(TransformTest, OnlyAChangeBeyondThePositionTakesATurnStamp) {
    Engine engine;
    GameObject* holder = engine.world().createObject("holder");
    GameObject* spawner = engine.world().createObject("spawner");
    GameObject* walker = spawner->addChild("walker");
    Transform& own = walker->transform();
    Transform& above = spawner->transform();
    struct Change {
        const char* what;
        std::function<void()> change;
        bool turns;
        Transform* changed;
    };
    const Change changes[] = {
        {"local position",
         [&] {
             own.setLocalPosition({1, 0, 2});
         },
         false, &own},
        {"world position",
         [&] {
             own.setPosition({4, 0, 1});
         },
         false, &own},
        {"a step ahead",
         [&] {
             own.translate({0, 0, 0.05f});
         },
         false, &own},
        {"a step along the world",
         [&] {
             own.translate({1, 0, 0}, Space::World);
         },
         false, &own},
        {"the spawner moves",
         [&] {
             above.setPosition({0, 0, 3});
         },
         false, &above},
        {"the same rotation again", [&] { own.setLocalRotation(own.localRotation()); }, true, &own},
        {"a turn",
         [&] {
             own.rotate({0, 30, 0});
         },
         true, &own},
        {"euler angles",
         [&] {
             own.setLocalEulerAngles({0, 10, 0});
         },
         true, &own},
        {"a world rotation", [&] { own.setRotation(Quat(1, 0, 0, 0)); }, true, &own},
        {"position and rotation",
         [&] {
             own.setLocalPositionAndRotation({0, 0, 1}, Quat(1, 0, 0, 0));
         },
         true, &own},
        {"a scale",
         [&] {
             own.setLocalScale({1, 2, 1});
         },
         true, &own},
        {"looking at a point",
         [&] {
             own.lookAt({9, 0, 9});
         },
         true, &own},
        {"the spawner turns",
         [&] {
             above.setLocalEulerAngles({0, 90, 0});
         },
         true, &above},
        {"the spawner is put under another", [&] { spawner->setParent(holder); }, true, &above},
    };
    for (const Change& c : changes) {
        SCOPED_TRACE(c.what);
        const std::uint64_t turnBefore = c.changed->turnStamp();
        c.change();
        EXPECT_EQ(c.changed->stamp(), Transform::latestStamp());
        EXPECT_EQ(c.changed->turnStamp() != turnBefore, c.turns);
        if (c.turns) {
            EXPECT_EQ(c.changed->turnStamp(), c.changed->stamp());
        }
        const Transform::ChainStamps chain = own.chainStamps();
        EXPECT_EQ(chain.any, own.chainStamp());
        EXPECT_EQ(chain.turn, std::max({own.turnStamp(), above.turnStamp(),
                                        spawner->parent() ? holder->transform().turnStamp() : 0}));
        EXPECT_EQ(chain.depth, spawner->parent() ? 2 : 1);
    }
}

// The local pose set at once is the two setters' result bit for bit, the rotation
// normalised, and it is one change: a newer stamp than anything before it.
TEST(TransformTest, PositionAndRotationAtOnceAreTheTwoSettersWithOneStamp) {
    Engine engine;
    GameObject* one = engine.world().createObject("one");
    GameObject* two = engine.world().createObject("two");
    const Vec3 p{0.25f, -1.5f, 3.0f};
    const Quat q{0.9f, 0.1f, -0.3f, 0.2f};  // not unit length
    two->transform().setLocalRotation(q);
    two->transform().setLocalPosition(p);
    const std::uint64_t before = Transform::latestStamp();
    one->transform().setLocalPositionAndRotation(p, q);
    EXPECT_TRUE(sameBits(one->transform().localPosition(), two->transform().localPosition()));
    EXPECT_TRUE(sameBits(one->transform().localRotation(), two->transform().localRotation()));
    EXPECT_EQ(Transform::latestStamp(), before + 1);
    EXPECT_EQ(one->transform().chainStamp(), before + 1);
}

// Objects built on a thread that builds a scene aside (a background load) take no
// stamps there, and the frame thread's counter is not touched; made live on the frame
// thread they are newer, child and all, than any stamp read before, so a mirror that
// synced before the load still sees them as changed.
TEST(TransformTest, AnObjectBuiltAsideIsStampedWhenMadeLive) {
    Engine engine;
    engine.world().createObject("before")->transform().setLocalPosition({1, 2, 3});
    const std::uint64_t before = Transform::latestStamp();
    std::unique_ptr<GameObject> built;
    std::thread aside([&] {
        Transform::buildAsideOnThisThread();
        built = std::make_unique<GameObject>("aside");
        GameObject* child = built->addChild("child");
        built->transform().setLocalPosition({4, 5, 6});
        child->transform().setLocalRotation(glm::angleAxis(0.5f, kVecUp));
    });
    aside.join();
    EXPECT_EQ(Transform::latestStamp(), before);
    EXPECT_EQ(built->transform().localPosition(), Vec3(4, 5, 6));
    GameObject* root = engine.world().adopt(std::move(built));
    EXPECT_GT(root->transform().chainStamp(), before);
    EXPECT_GT(root->child(0)->transform().chainStamp(), before);
    // This thread goes on stamping.
    const std::uint64_t adopted = Transform::latestStamp();
    root->child(0)->transform().setLocalPosition({0, 1, 0});
    EXPECT_GT(root->child(0)->transform().chainStamp(), adopted);
}

}  // namespace
}  // namespace engine
