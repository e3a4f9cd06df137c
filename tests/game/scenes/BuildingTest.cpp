// Destructible buildings in the real arena: damage by ramming strength and earning,
// the health bar's life, push-back and freeze, and the collapse.

#include "MatchFixture.h"

#include "engine/physics/BoxCollider.h"
#include "engine/physics/Collision.h"
#include "engine/physics/Rigidbody.h"
#include "engine/sdk/Haptics.h"
#include "game/match/Carinfo.h"
#include "game/match/PlayerC.h"
#include "game/world/build.h"

using engine::GameObject;
using engine::Vec3;

// Each test starts in a running match with the player's car parked 40 units from one building on
// the -z side. Most tests then call the building's collision handler directly, so a ram lands at a
// chosen moment with chosen numbers. Health, ramming strength and earning level have to be set
// before the ram, because the handler works out the damage from them. Only the last test leaves
// the contact to the physics.
class BuildingTest : public MatchFixture {
protected:
    void SetUp() override {
        MatchFixture::SetUp();
        startMatch();
        car = engine::find("player");
        rival = engine::find("Enemyarr/Enemy");
        building = engine::findWithTag("build");
        ASSERT_TRUE(car && rival && building);
        house = building->getComponent<build>();
        // Keep the cars well away from the building so only our rams touch it.
        car->transform().setPosition(building->transform().position() + Vec3(0, 0, -40));
    }
    // One ram, as the physics reports it.
    void ram(GameObject* by) {
        engine::Collision c;
        c.gameObject = by;
        house->OnCollisionEnter(c);
    }
    // The fill's x scale is the share of health left, so 90 of 100 reads 0.9. With no bar the
    // result is -1, which can't be mistaken for an empty bar at 0.
    float barFill() const {
        GameObject* fill = house->value.get();
        return fill ? fill->transform().localScale().x : -1.0f;
    }
    int activeZombies() const {
        return static_cast<int>(engine::findObjectsWithTag("zombie").size());
    }

    GameObject* car = nullptr;
    GameObject* rival = nullptr;
    GameObject* building = nullptr;
    build* house = nullptr;
};

TEST_F(BuildingTest, DamageIsTheRammingStrengthScaledByEarningForThePlayerOnly) {
    struct Case {
        bool player;
        int earning, atk, expectedDamage;
    };
    // Earning adds its level as a percentage: strength 10 at level 50 gives 10 * 1.5 = 15, while
    // the same numbers from a rival stay at 10.
    const Case cases[] = {
        {true, 0, 10, 10},
        {true, 50, 10, 15},
        {true, 1, 80, 80},    // 80.8 truncated
        {false, 50, 10, 10},  // rivals ignore the earning level
    };
    for (const Case& c : cases) {
        // Refilled for every case, so the difference below is the damage of one ram and the
        // building never comes near collapse.
        house->hp = 1000;
        Playerinfo::Instance().earning = c.earning;
        GameObject* by = c.player ? car : rival;
        by->getComponent<Carinfo>()->atk = c.atk;
        ram(by);
        EXPECT_EQ(1000 - house->hp, c.expectedDamage)
            << (c.player ? "player" : "rival") << " earning " << c.earning;
    }
}

TEST_F(BuildingTest, AHundredPointBuildingFallsOnTheTenthHitOfStrengthTen) {
    house->hp = 100;
    house->maxhp = 100;
    // Without an earning bonus each ram takes exactly 10: 90 left after the first, 10 after the
    // ninth, 0 after the tenth.
    Playerinfo::Instance().earning = 0;
    car->getComponent<Carinfo>()->atk = 10;
    ram(car);
    EXPECT_FLOAT_EQ(barFill(), 0.9f);
    ASSERT_NE(house->hpimage.get(), nullptr);
    EXPECT_EQ(house->hpimage->parent(), engine::find("Canvas/hplist"));
    for (int i = 0; i < 8; ++i)
        ram(car);
    EXPECT_EQ(house->hp, 10);
    EXPECT_TRUE(house->enabled());
    // Both counts are taken just before the last ram, so the differences belong to the collapse
    // alone.
    const int zombiesBefore = activeZombies();
    const int killsBefore = Playerinfo::Instance().killbuilds;
    ram(car);
    EXPECT_EQ(house->hp, 0);
    EXPECT_FALSE(house->enabled());
    EXPECT_FALSE(building->getComponent<engine::BoxCollider>()->enabled());
    EXPECT_EQ(house->hpimage.get(), nullptr) << "the bar goes with the collapse";
    EXPECT_EQ(Playerinfo::Instance().killbuilds, killsBefore + 1);
    EXPECT_EQ(activeZombies(), zombiesBefore + 3) << "three zombies run out";
    EXPECT_NE(engine::find("buildeff"), nullptr);
    EXPECT_FALSE(building->getComponent<engine::Rigidbody>()->isKinematic) << "the body is flung";
    // The raw pointer is good only while the object exists; the handle turns false once it is
    // removed. That is why the height is read at 1 s and only the handle is tested at 4.1 s.
    engine::Handle<GameObject> gone(building);
    seconds(1.0f);
    EXPECT_GT(building->transform().position().y, 1.0f) << "up it goes";
    seconds(3.1f);
    EXPECT_FALSE(gone) << "removed 4 s after the collapse";
}

TEST_F(BuildingTest, AHitToExactlyZeroCollapsesWithoutPushBackOrFreeze) {
    house->hp = 20;
    house->maxhp = 100;
    Playerinfo::Instance().earning = 0;
    car->getComponent<Carinfo>()->atk = 20;
    // A push would add more than 5 to the speed, as the surviving ram below shows, so a change
    // within 0.5 after two frames means none was given.
    const Vec3 velocity = car->getComponent<engine::Rigidbody>()->velocity;
    ram(car);
    EXPECT_EQ(house->hp, 0);
    EXPECT_FALSE(house->enabled());
    EXPECT_TRUE(car->getComponent<PlayerC>()->canmove);
    EXPECT_EQ(house->hpimage.get(), nullptr);
    frames(2);
    EXPECT_NEAR(glm::length(car->getComponent<engine::Rigidbody>()->velocity - velocity), 0.0f,
                0.5f);
}

// One hit of 10 against 10 health brings the building down just as the player's would, so only who
// rammed it can explain the unchanged count.
TEST_F(BuildingTest, ARivalBringingABuildingDownCountsNothingForThePlayer) {
    house->hp = 10;
    rival->getComponent<Carinfo>()->atk = 10;
    const int killsBefore = Playerinfo::Instance().killbuilds;
    ram(rival);
    EXPECT_FALSE(house->enabled());
    EXPECT_EQ(Playerinfo::Instance().killbuilds, killsBefore);
}

// 300 steps in 6 s makes a step 0.02 s, so 500 steps are 10 s. The second ram at 6 s must not
// extend that: the bar is gone at 10.1 s, where a restarted count would have kept it until 16 s.
TEST_F(BuildingTest, ABarLivesFiveHundredPhysicsStepsFromItsFirstHit) {
    house->hp = 10000;
    house->maxhp = 10000;
    ram(car);
    engine::Handle<GameObject> first = house->hpimage;
    ASSERT_TRUE(first);
    seconds(6.0f);  // 300 steps
    ram(car);
    EXPECT_EQ(house->hpimage.get(), first.get()) << "300 steps later the same bar is reused";
    seconds(4.1f);  // past 500 steps from the first hit
    EXPECT_EQ(house->hpimage.get(), nullptr);
    seconds(2.0f);  // 600 steps
    ram(car);
    ASSERT_TRUE(house->hpimage);
    EXPECT_NE(house->hpimage.get(), first.get()) << "a new bar after the old one went";
}

TEST_F(BuildingTest, ASurvivingRamPushesThePlayersCarBackAndFreezesIt) {
    Playerinfo::Instance().shake = true;
    house->hp = 10000;
    ram(car);
    auto* driver = car->getComponent<PlayerC>();
    EXPECT_FALSE(driver->canmove);
    EXPECT_EQ(engine::Haptics::mediumCount(), 1);
    frames(2);
    const Vec3 away = car->transform().position() - building->transform().position();
    const Vec3 v = car->getComponent<engine::Rigidbody>()->velocity;
    // Height is dropped from both vectors, so only speed along the ground and away from the
    // building counts, not a bounce or a difference in height.
    EXPECT_GT(glm::dot(Vec3(v.x, 0, v.z), glm::normalize(Vec3(away.x, 0, away.z))), 5.0f)
        << "a push of 1000 away from the building";
    seconds(0.35f);
    EXPECT_TRUE(driver->canmove);
}

TEST_F(BuildingTest, DrivingIntoABuildingRamsItThroughThePhysics) {
    house->hp = 10000;
    const Vec3 front = building->transform().position() + Vec3(0, 0, -40);
    car->transform().setPosition(front);
    car->transform().setRotation(engine::kQuatIdentity);
    // The drag changes only y, from 700 to 1000, so the car steers straight along +z with no
    // sideways part. The press gets three frames of its own before the move.
    input().pointerDown({540, 700});
    frames(3);
    input().pointerMove({540, 1000});  // straight at the building (+z)
    seconds(5.0f);
    // Nothing here calls the handler, so lost health proves that the physics reported the contact.
    EXPECT_LT(house->hp, 10000);
    EXPECT_LT(car->transform().position().z, building->transform().position().z)
        << "the car did not pass through";
}
