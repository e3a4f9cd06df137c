// A transform's pose in the world asked at once is bit for bit what position(),
// rotation() and lossyScale() give one by one, at every depth of the chain.

#include <gtest/gtest.h>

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

}  // namespace
}  // namespace engine
