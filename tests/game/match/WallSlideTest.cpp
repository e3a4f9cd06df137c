// The player's car against a wall: driven at it on a slant, the car gives up only
// the part of its move that goes into the wall and keeps the part along it, so it
// slides along the wall at its speed times the sine of the angle, heading unchanged.
// The walls are the arena barrier's kind (a solid box with no body) and a building's
// (a box on a kinematic body); the car is made as the match makes it.

#include <gtest/gtest.h>

#include <memory>

#include "engine/input/Input.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/Rigidbody.h"
#include "engine/setup/Subsystems.h"
#include "game/GameContent.h"
#include "game/match/Carinfo.h"
#include "game/match/PlayerC.h"
#include "game/progress/Playerinfo.h"
#include "game/scenes/MatchScene.h"
#include "tests/game/FreshGame.h"
#include "tests/support/Frames.h"

using engine::GameObject;
using engine::Vec3;

namespace {

constexpr float kWallFace = 10.0f;  // the wall's near face, world z

class WallSlideTest : public ::testing::TestWithParam<bool> {
protected:
    void SetUp() override {
        eng = testsupport::freshGame({.navigation = false});
        const bool kinematic = GetParam();
        engine::SceneRegistry::registerScene("wall_slide", [kinematic](engine::SceneBuilder& b) {
            auto* road = b.create("road")->addComponent<engine::BoxCollider>();
            road->size = {200, 1, 200};
            road->center = {0, -0.5f, 0};
            GameObject* wall = b.create("wall");
            wall->transform().setLocalPosition({0, 0, kWallFace + 1.0f});
            auto* box = wall->addComponent<engine::BoxCollider>();
            box->size = {200, 6, 2};
            box->center = {0, 3, 0};
            if (kinematic) wall->addComponent<engine::Rigidbody>()->isKinematic = true;

            GameObject* car = b.create("player");
            car->setTag("Player");
            auto* carBox = car->addComponent<engine::BoxCollider>();
            carBox->size = {2.2f, 1.6f, 4.4f};
            carBox->center = {0, 0.8f, 0};
            auto* body = car->addComponent<engine::Rigidbody>();
            body->freezeRotation = true;
            body->drag = MatchSettings::kPlayerCarDrag;
            car->addComponent<Carinfo>()->speed = MatchSettings::kPlayerSpeed;
            b.create("Carlist", car);
            car->addComponent<PlayerC>()->poslist = {{0, 0, 0}};
        });
        ASSERT_TRUE(eng->loadSceneNow("wall_slide"));
        testsupport::frames(*eng, 10);  // settled on the road
        car = engine::find("player");
    }
    void TearDown() override { eng.reset(); }

    std::unique_ptr<engine::Engine> eng;
    GameObject* car = nullptr;
};

TEST_P(WallSlideTest, ACarDrivenOnASlantIntoAWallSlidesAlongIt) {
    engine::Input& in = *engine::Input::get();
    // Up and right: a heading 45 degrees off the wall.
    in.key("Up", true);
    in.key("Right", true);
    testsupport::seconds(*eng, 1.5f);  // 12 a second: at the wall within a second
    const Vec3 atWall = car->transform().position();
    EXPECT_GT(atWall.z, kWallFace - 3.0f) << "reached the wall";
    testsupport::seconds(*eng, 1.0f);
    const Vec3 later = car->transform().position();
    in.key("Up", false);
    in.key("Right", false);

    // Along the wall at the tangential part of its speed, 12 x sin 45 = 8.5 a second.
    EXPECT_NEAR(later.x - atWall.x, 12.0f * std::sqrt(0.5f), 0.6f);
    // Not into it: the front corner (2.33 ahead of the centre at 45 degrees) stays
    // at the face, give or take the contact's slop.
    EXPECT_LE(later.z, kWallFace - 2.2f);
    EXPECT_NEAR(later.z, atWall.z, 0.15f);
    EXPECT_NEAR(car->transform().eulerAngles().y, 45.0f, 1.0f) << "the heading stays";
}

INSTANTIATE_TEST_SUITE_P(BarrierOrBuilding, WallSlideTest, ::testing::Bool(),
                         [](const auto& info) { return info.param ? "building" : "barrier"; });

}  // namespace
