// A zombie's life: walking, leaving the player's range, and dying under a car.

#include <set>

#include "tests/game/world/ZombieFixture.h"

namespace {

class ZombieTest : public ZombieFixture {};

TEST_F(ZombieTest, ThePlayersCarRunsAZombieOverThroughThePhysics) {
    load();
    GameObject* zombie = zombieAt({0.0f, 0.0f, 6.0f}, 180.0f);  // walking at the car
    ASSERT_EQ(spawner->zombienum, 1);
    const int lightBefore = engine::Haptics::lightCount();
    const int mediumBefore = engine::Haptics::mediumCount();

    seconds(1.5f);  // they meet after about 1.05 seconds

    EXPECT_FALSE(zombie->activeSelf());
    ASSERT_EQ(raised.size(), 1u);
    EXPECT_EQ(raised[0].go, player);
    EXPECT_EQ(raised[0].deadgo, zombie);
    EXPECT_GE(raised[0].num, 1);
    EXPECT_LE(raised[0].num, 3);
    EXPECT_EQ(Playerinfo::Instance().killzombies, 1);
    EXPECT_EQ(engine::Haptics::lightCount(), lightBefore + 1);
    EXPECT_EQ(engine::Haptics::mediumCount(), mediumBefore + 1);  // the car's run-over sound
    EXPECT_FALSE(zombie->getComponent<engine::NavMeshAgent>()->enabled());
    // Back in the pool, at its end.
    EXPECT_EQ(spawner->zombienum, 0);
    EXPECT_TRUE(spawner->zombiealist.empty());
    EXPECT_EQ(spawner->zombieapool.back().get(), zombie);
    // The soul went onto the soul canvas; one blood decal lies on the road.
    const auto souls = instancesOf("soul");
    ASSERT_EQ(souls.size(), 1u);
    EXPECT_EQ(souls[0]->parent(), engine::find("soulcanvas"));
    int blood = 0;
    for (const char* name :
         {"SA_Prop_Bloodstain_18", "SA_Prop_Bloodstain_19", "SA_Prop_Bloodstain_20"})
        blood += static_cast<int>(instancesOf(name).size());
    EXPECT_EQ(blood, 1);
    seconds(2.0f);
    blood = 0;
    for (const char* name :
         {"SA_Prop_Bloodstain_18", "SA_Prop_Bloodstain_19", "SA_Prop_Bloodstain_20"})
        blood += static_cast<int>(instancesOf(name).size());
    EXPECT_EQ(blood, 0) << "decals are removed 2 seconds after the kill";
}

TEST_F(ZombieTest, VibrationOffGivesNoHapticsButTheKillCounts) {
    Playerinfo::Instance().shake = false;
    load();
    GameObject* zombie = zombieAt({0.0f, 0.0f, 0.0f});
    zombie->getComponent<Zombie>()->OnTriggerEnter(*player->getComponent<engine::BoxCollider>());
    EXPECT_EQ(engine::Haptics::lightCount() + engine::Haptics::mediumCount(), 0);
    EXPECT_EQ(Playerinfo::Instance().killzombies, 1);
}

// A pad's rumble, as the window's device would get it.
struct RumbleRecorder : engine::RumbleDevice {
    struct Call {
        float low, high;
        int milliseconds;
    };
    std::vector<Call> calls;
    void rumble(float low, float high, int milliseconds) override {
        calls.push_back({low, high, milliseconds});
    }
};

// Running a zombie over rumbles the pad lightly (the kill) and then harder (the car's
// run-over thump); with vibration switched off the pad stays still.
class ZombieRumbleTest : public ZombieFixture, public ::testing::WithParamInterface<bool> {};

TEST_P(ZombieRumbleTest, ARunOverRumblesThePadOnlyWithVibrationOn) {
    const bool vibration = GetParam();
    Playerinfo::Instance().shake = vibration;
    load();
    auto pad = std::make_shared<RumbleRecorder>();
    engine::Haptics::setRumbleDevice(pad);
    GameObject* zombie = zombieAt({0.0f, 0.0f, 0.0f});
    zombie->getComponent<Zombie>()->OnTriggerEnter(*player->getComponent<engine::BoxCollider>());
    ASSERT_EQ(Playerinfo::Instance().killzombies, 1);
    if (!vibration) {
        EXPECT_TRUE(pad->calls.empty());
        return;
    }
    ASSERT_EQ(pad->calls.size(), 2u);
    const RumbleRecorder::Call light = pad->calls[0], thump = pad->calls[1];
    EXPECT_EQ(light.low, 0.0f) << "a light impact leaves the heavy motor still";
    EXPECT_GT(light.high, 0.0f);
    EXPECT_LE(light.milliseconds, 100);
    EXPECT_GT(thump.low, 0.5f) << "a medium impact is a heavy thump";
    EXPECT_GT(thump.milliseconds, light.milliseconds);
    // A pad gone (unplugged, the window closed) takes no more calls, and nothing breaks.
    pad.reset();
    engine::Haptics::impact(engine::HapticImpact::Medium);
}

INSTANTIATE_TEST_SUITE_P(Vibration, ZombieRumbleTest, ::testing::Bool());

TEST_F(ZombieTest, ARivalsKillPaysTheRivalOnlyAndOtherObjectsAreIgnored) {
    load();
    GameObject* zombie = zombieAt({30.0f, 0.0f, 0.0f});

    // A car-tagged object that is not a rival, and another zombie: nothing happens.
    GameObject* wreck = engine::createObject("wreck");
    wreck->setTag("car");
    auto* wreckBox = wreck->addComponent<engine::BoxCollider>();
    GameObject* other = zombieAt({-30.0f, 0.0f, 0.0f});
    for (engine::Collider* c :
         {static_cast<engine::Collider*>(wreckBox),
          static_cast<engine::Collider*>(other->getComponent<engine::BoxCollider>())}) {
        zombie->getComponent<Zombie>()->OnTriggerEnter(*c);
        EXPECT_TRUE(zombie->activeSelf()) << c->gameObject().name();
    }
    EXPECT_TRUE(raised.empty());

    zombie->getComponent<Zombie>()->OnTriggerEnter(*rival->getComponent<engine::BoxCollider>());
    EXPECT_FALSE(zombie->activeSelf());
    ASSERT_EQ(raised.size(), 1u);
    EXPECT_EQ(raised[0].go, rival);
    EXPECT_GT(rival->getComponent<Carinfo>()->exp, 0);
    EXPECT_EQ(Playerinfo::Instance().killzombies, 0);
    EXPECT_EQ(engine::Haptics::lightCount() + engine::Haptics::mediumCount(), 0);
    EXPECT_TRUE(instancesOf("soul").empty());
    EXPECT_EQ(spawner->zombienum, 1);  // only `other` is still out

    // The same zombie reported again in the same step is not killed twice.
    zombie->getComponent<Zombie>()->OnTriggerEnter(*player->getComponent<engine::BoxCollider>());
    EXPECT_EQ(raised.size(), 1u);
    EXPECT_EQ(spawner->zombienum, 1);
}

TEST_F(ZombieTest, AmountsFollowTheEarningLevel) {
    struct Case {
        int earning;
        std::set<int> amounts;
    };
    for (const Case& c : {Case{0, {1, 2, 3}}, Case{100, {2, 3, 4}}, Case{250, {3, 4, 5}}}) {
        Playerinfo::Instance().earning = c.earning;
        if (!spawner) load();
        std::set<int> seen;
        for (int i = 0; i < 40; ++i) {
            GameObject* zombie = zombieAt({0.0f, 0.0f, 0.0f});
            zombie->getComponent<Zombie>()->OnTriggerEnter(
                *rival->getComponent<engine::BoxCollider>());
            ASSERT_EQ(raised.size(), 1u);
            seen.insert(raised[0].num);
        }
        EXPECT_EQ(seen, c.amounts) << "earning " << c.earning;
    }
}

TEST_F(ZombieTest, AZombieWalksStraightAheadAndLeavesBeyond70Units) {
    load();
    GameObject* walker = zombieAt({0.0f, 0.0f, 10.0f}, 90.0f);    // facing +x
    GameObject* leaver = zombieAt({0.0f, 0.0f, -70.5f}, 180.0f);  // facing away
    GameObject* stayer = zombieAt({69.5f, 0.0f, 0.0f}, 270.0f);   // facing the car
    ASSERT_EQ(spawner->zombienum, 3);

    seconds(1.0f);

    EXPECT_NEAR(walker->transform().position().x, 3.0f, 0.1f);
    EXPECT_NEAR(walker->transform().position().z, 10.0f, 1e-4f);
    EXPECT_TRUE(stayer->activeSelf());
    EXPECT_FALSE(leaver->activeSelf());
    ASSERT_EQ(raised.size(), 1u);
    EXPECT_EQ(raised[0].go, nullptr);
    EXPECT_EQ(raised[0].num, 0);
    EXPECT_EQ(raised[0].deadgo, leaver);
    EXPECT_EQ(spawner->zombienum, 2);
    EXPECT_EQ(spawner->zombieapool.back().get(), leaver);
}

TEST_F(ZombieTest, WithoutThePlayersCarZombiesStandStill) {
    load();
    engine::destroy(player);
    frames(1);
    GameObject* zombie = zombieAt({100.0f, 0.0f, 0.0f});
    seconds(1.0f);
    EXPECT_TRUE(zombie->activeSelf());
    EXPECT_EQ(zombie->transform().position(), Vec3(100.0f, 0.0f, 0.0f));
}

}  // namespace
