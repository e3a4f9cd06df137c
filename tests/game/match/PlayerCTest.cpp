// The player's car in the real arena: the joystick, driving speed, the freeze after a
// building and the death hand-off.

#include "tests/game/scenes/MatchFixture.h"

#include "engine/input/KeyBindings.h"
#include "engine/physics/BoxCollider.h"
#include "engine/render/Animator.h"
#include "engine/ui/UiQueries.h"
#include "game/SceneNames.h"
#include "game/match/Carinfo.h"
#include "game/match/PlayerC.h"
#include "game/world/bigbang.h"

using engine::Vec2;
using engine::Vec3;

class PlayerCarTest : public MatchFixture {
protected:
    void SetUp() override {
        MatchFixture::SetUp();
        startMatch();
        car = engine::find("player");
        ASSERT_NE(car, nullptr);
        driver = car->getComponent<PlayerC>();
        // The open plaza in the middle of the city, facing +z.
        car->transform().setPosition({0, 0, 0});
        car->transform().setRotation(engine::kQuatIdentity);
    }
    // Where the car is on the ground plane (its body settles a hair into the road).
    Vec3 position() const {
        const Vec3 p = car->transform().position();
        return {p.x, 0.0f, p.z};
    }
    engine::GameObject* car = nullptr;
    PlayerC* driver = nullptr;
};

TEST_F(PlayerCarTest, SpawnsOnASpawnPointWithTheChosenModelShown) {
    // A second load, with a skin chosen before the car is made.
    Playerinfo::Instance().nowskin = 7;
    ASSERT_TRUE(eng->loadSceneNow(names::kMatchScene));
    frames(1);
    engine::GameObject* fresh = engine::find("player");
    const Vec3 spawn = fresh->transform().position();
    bool onPoint = false;
    for (const Vec3& s : fresh->getComponent<PlayerC>()->poslist)
        onPoint |= std::abs(s.x - spawn.x) < 1e-3f && std::abs(s.z - spawn.z) < 1e-3f;
    EXPECT_TRUE(onPoint);
    const engine::GameObject* rig = engine::find("Main Cameraobj");
    EXPECT_NEAR(
        glm::length(rig->transform().position() - Vec3(spawn.x - 5.0f, 0.0f, spawn.z - 14.0f)),
        0.0f, 0.01f);
    const engine::GameObject* models = fresh->findChild("Carlist");
    ASSERT_EQ(models->childCount(), 21u);
    for (std::size_t i = 0; i < models->childCount(); ++i)
        EXPECT_EQ(models->child(i)->activeSelf(), i == 7) << "model " << i;
}

TEST_F(PlayerCarTest, AFingerRestingOnThePressPointDoesNotMoveTheCar) {
    input().pointerDown({540, 700});
    seconds(1.0f);
    EXPECT_EQ(position(), Vec3(0, 0, 0));
    EXPECT_TRUE(engine::find("Canvas/rocker"))
        << "the joystick base shows while the finger is down";
}

TEST_F(PlayerCarTest, TheKnobStopsAtMaxdisAndTheCarDrivesAtFullSpeed) {
    Playerinfo::Instance().speed = 5;
    car->getComponent<Carinfo>()->speed = 9;
    input().pointerDown({540, 700});
    frames(3);
    input().pointerMove({540, 1000});  // 300 px straight up: along the car's forward
    frames(60);                        // one second: 50 physics steps
    EXPECT_NEAR(position().z, 9.9f, 1e-3f) << "9 x (1 + 0.02 x 5) units a second";
    EXPECT_NEAR(position().x, 0.0f, 1e-4f);
    const engine::GameObject* knob = engine::find("Canvas/rocker/rockerpoint");
    EXPECT_NEAR(knob->transform().localPosition().y, 120.0f, 1e-3f) << "clamped at maxdis";
    EXPECT_NEAR(knob->transform().localPosition().x, 0.0f, 1e-3f);

    input().pointerUp();
    frames(2);
    EXPECT_EQ(engine::find("Canvas/rocker"), nullptr) << "the base hides on release";
    EXPECT_EQ(engine::find("Canvas/rocker/rockerpoint", true)->transform().localPosition(),
              Vec3(0.0f));
}

// A quick drag: the press and the first move reach the game in the same frame. The
// joystick's centre is where the finger landed and the car drives at once.
TEST_F(PlayerCarTest, AQuickDragSteersFromWhereThePressLanded) {
    input().pointerDown({540, 700});
    input().pointerMove({540, 1000});
    frames(30);
    EXPECT_EQ(driver->rockerpos, Vec2(540, 700));
    EXPECT_GT(position().z, 2.0f) << "the car drives up the screen";
    EXPECT_NEAR(position().x, 0.0f, 1e-3f);
}

// A press that begins on the gear belongs to the UI however far it is dragged and
// until it is released: the joystick never shows and the car stays, where the same
// drag begun on open ground drives it.
TEST_F(PlayerCarTest, APressThatBeginsOnTheGearNeverSteers) {
    engine::GameObject* gear = engine::find("Canvas/setupbutton");
    ASSERT_NE(gear, nullptr);
    const std::optional<Vec2> onGear = engine::ui::screenCenterOf(*gear);
    ASSERT_TRUE(onGear.has_value());
    const Vec2 drag(450, -760);  // down and right, into the middle of the screen
    struct Case {
        const char* where;
        Vec2 from;
        bool steers;
    };
    for (const Case& c :
         {Case{"on the gear", *onGear, false}, Case{"on open ground", {300, 1200}, true}}) {
        SCOPED_TRACE(c.where);
        car->transform().setPosition({0, 0, 0});
        car->transform().setRotation(engine::kQuatIdentity);
        input().pointerDown(c.from);
        frames(3);
        for (int i = 1; i <= 10; ++i) {
            input().pointerMove(c.from + drag * (static_cast<float>(i) / 10.0f));
            frames(6);
        }
        EXPECT_EQ(engine::find("Canvas/rocker") != nullptr, c.steers);
        input().pointerUp();
        frames(2);
        if (c.steers) {
            EXPECT_GT(glm::length(position()), 5.0f);
        } else {
            EXPECT_EQ(position(), Vec3(0, 0, 0));
        }
        EXPECT_EQ(engine::find("Canvas/rocker"), nullptr);
        // Released away from the gear: no click, so the settings stay shut.
        EXPECT_EQ(engine::find("Canvas/setup"), nullptr);
    }
}

TEST_F(PlayerCarTest, ScreenRightSteersTowardWorldRight) {
    input().pointerDown({540, 700});
    frames(3);
    input().pointerMove({700, 700});
    seconds(2.0f);
    EXPECT_GT(position().x, 10.0f);
    EXPECT_NEAR(car->transform().eulerAngles().y, 90.0f, 1.0f);
}

TEST_F(PlayerCarTest, ArrowKeysSteerLikeTheJoystickAndShowTheKnob) {
    input().key("Right", true);
    seconds(2.0f);
    EXPECT_GT(position().x, 10.0f);
    const engine::GameObject* knob = engine::find("Canvas/rocker/rockerpoint");
    ASSERT_NE(knob, nullptr);
    EXPECT_NEAR(knob->transform().localPosition().x, 120.0f, 1e-3f);
    input().key("Right", false);
    frames(2);
    EXPECT_EQ(engine::find("Canvas/rocker"), nullptr);
}

// Rebound keys steer the car by their place; a key taken from another action or from
// the arrows does the new action only.
TEST_F(PlayerCarTest, ReboundKeysSteerTheCar) {
    struct Case {
        const char* action;
        const char* bindTo;   // the key the action is put on
        const char* pressed;  // the key held
        Vec3 heading;         // where the car should go (+z is up the screen)
    };
    for (const Case& c : {
             Case{"steer_up", "I", "I", {0, 0, 1}},
             Case{"steer_up", "I", "W", {0, 0, 0}},       // W was let go of
             Case{"steer_up", "D", "W", {1, 0, 0}},       // steer_right took W in the swap
             Case{"steer_left", "Up", "Up", {-1, 0, 0}},  // the arrow now steers left only
             Case{"steer_down", "Keypad 2", "Keypad 2", {0, 0, -1}},
         }) {
        SCOPED_TRACE(std::string(c.action) + " on " + c.bindTo + ", holding " + c.pressed);
        engine::DesktopSettings& settings = eng->settings();
        engine::KeyBindings::reset(settings);
        ASSERT_TRUE(engine::KeyBindings::bind(settings, c.action,
                                              engine::KeyBindings::scancodeOfName(c.bindTo)));
        eng->settingsChanged();
        car->transform().setPosition({0, 0, 0});
        car->transform().setRotation(engine::kQuatIdentity);
        input().key(c.pressed, true);
        seconds(1.5f);
        input().key(c.pressed, false);
        const Vec3 moved = position();
        if (c.heading == Vec3(0.0f)) {
            EXPECT_LT(glm::length(moved), 1.0f);
        } else {
            EXPECT_GT(glm::dot(moved, c.heading), 5.0f) << moved.x << ", " << moved.z;
        }
        seconds(0.5f);  // the car coasts to a stop before the next case
    }
}

TEST_F(PlayerCarTest, AFreezeHoldsTheCarForThreeTenthsOfASecond) {
    input().pointerDown({540, 700});
    frames(3);
    input().pointerMove({540, 1000});
    driver->canmovefunc();
    seconds(0.25f);
    EXPECT_EQ(position(), Vec3(0, 0, 0));
    seconds(0.1f);
    EXPECT_GT(position().z, 0.0f);
}

class PlayerDeathTest : public PlayerCarTest, public ::testing::WithParamInterface<bool> {};

TEST_P(PlayerDeathTest, DeathIgnoresInputAndOpensThePanelOneSecondLater) {
    const bool reborn = GetParam();
    Playerinfo::Instance().isreborn = reborn;
    input().pointerDown({540, 700});
    frames(3);
    driver->dead();
    input().pointerMove({540, 1000});
    seconds(0.9f);
    EXPECT_EQ(position(), Vec3(0, 0, 0));
    EXPECT_FALSE(car->getComponent<engine::BoxCollider>()->enabled());
    EXPECT_FALSE(car->findChild("Carlist")->activeSelf());
    EXPECT_NE(engine::find("baozha"), nullptr) << "the explosion plays";
    EXPECT_EQ(engine::find("Canvas/gameover"), nullptr);
    EXPECT_EQ(engine::find("Canvas/rebornview"), nullptr);
    seconds(0.15f);
    EXPECT_EQ(engine::find("Canvas/gameover") != nullptr, !reborn);
    EXPECT_EQ(engine::find("Canvas/rebornview") != nullptr, reborn);
}

INSTANTIATE_TEST_SUITE_P(ResultsOrRevive, PlayerDeathTest, ::testing::Bool());

TEST_F(PlayerCarTest, TheArenaBoundaryHoldsTheCarIn) {
    car->transform().setPosition({0, 0, 140});
    input().pointerDown({540, 700});
    frames(3);
    input().pointerMove({540, 1000});
    seconds(3.0f);
    EXPECT_LE(position().z, 158.0f);
}

// Whatever kills the car, the wreck stays on the road and the follow camera over the
// city: the car rammed by a stronger rival, or caught by the roaming explosion.
TEST_F(PlayerCarTest, TheWreckStaysOnTheRoadWhateverKilledIt) {
    for (const char* killer : {"ram", "explosion"}) {
        SCOPED_TRACE(killer);
        startMatch();
        car = engine::find("player");
        driver = car->getComponent<PlayerC>();
        frames(30);  // settled on the road
        if (std::string_view(killer) == "ram") {
            driver->dead();
        } else {
            engine::GameObject* bang = engine::find("bigbang");
            ASSERT_NE(bang, nullptr);
            bang->transform().setPosition(car->transform().position());
            bang->getComponent<bigbang>()->anim->setEnabled(true);
            for (int i = 0; i < 30 && !driver->isdead; ++i)
                frames(1);
            ASSERT_TRUE(driver->isdead);
        }
        const Vec3 wreck = car->transform().position();
        const engine::GameObject* rig = engine::find("Main Cameraobj");
        const float rigHeight = rig->transform().position().y;
        seconds(11.0f);
        EXPECT_NEAR(glm::length(car->transform().position() - wreck), 0.0f, 1e-3f);
        EXPECT_NEAR(rig->transform().position().y, rigHeight, 0.1f);
    }
}
