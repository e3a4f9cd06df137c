// Pickups pay 100 once to the car that drives through them, then disappear; anything
// else passes through.
#include "game/world/banshou.h"
#include "tests/game/world/WorldFixture.h"

namespace {

using engine::Vec3;

// Checks who gets paid for a pickup and when it disappears. Each test starts from a scene holding
// the arena and one trigger volume at z = 50, then moves objects onto that spot and runs frames so
// that the physics reports the contact. A listener on the shared `dead` event logs each payment,
// and the tests compare that log with the experience stored on the cars.
class banshouTest : public WorldFixture {
protected:
    void SetUp() override {
        WorldFixture::SetUp();
        banshou::dead.add(
            [this](engine::GameObject* go, int num, engine::GameObject* deadgo) {
                // Names are copied because the pickup may be destroyed before a test reads the
                // log; a null object is logged as an empty name.
                paid.push_back({go ? go->name() : "", num, deadgo ? deadgo->name() : ""});
            },
            this);
        engine::SceneRegistry::registerScene("pickup_fixture", [](engine::SceneBuilder& b) {
            addArena(b);
            engine::GameObject* o = b.create("banshou");
            o->transform().setLocalPosition({0, 0, 50});
            o->transform().setLocalEulerAngles({-90, 0, 0});
            auto* volume = o->addComponent<engine::BoxCollider>();
            volume->isTrigger = true;
            // The tilt above turns local z upwards, so the volume is 3 by 3 on the ground and 4
            // high.
            volume->size = {3, 3, 4};
            o->addComponent<banshou>();
        });
        ASSERT_TRUE(eng->loadSceneNow("pickup_fixture"));
        frames(1);
        pickup = obj("banshou");
    }
    void TearDown() override {
        // The event outlives the fixture and the listener captures `this`, so it must be removed
        // here.
        banshou::dead.remove(this);
        WorldFixture::TearDown();
    }
    void drive(const char* name) {
        obj(name)->transform().setPosition({0, 0, 50});
        frames(2);
    }
    struct Paid {
        std::string go;
        int num;
        std::string deadgo;
        bool operator==(const Paid&) const = default;
    };
    std::vector<Paid> paid;
    engine::Handle<engine::GameObject> pickup;
};

TEST_F(banshouTest, ThePlayersCarCollectsOneHundredOnce) {
    // It spins 2 degrees a frame about its own z axis (up, as the scene stands it).
    const Vec3 right0 = pickup->transform().right();
    const Vec3 up0 = pickup->transform().forward();
    frames(10);
    // Ten frames at 2 degrees make 20; the forward vector is the spin axis and so stays put.
    EXPECT_NEAR(engine::angleBetween(pickup->transform().right(), right0), 20.0f, 0.05f);
    EXPECT_NEAR(engine::angleBetween(pickup->transform().forward(), up0), 0.0f, 0.05f);
    // The rival reaches it in the same step: still one payment.
    obj("player")->transform().setPosition({0, 0, 50});
    obj("Enemy")->transform().setPosition({0.5f, 0, 50});
    frames(2);
    ASSERT_EQ(paid.size(), 1u);
    EXPECT_EQ(paid[0].num, 100);
    EXPECT_EQ(paid[0].deadgo, "banshou");
    EXPECT_FALSE(pickup);
    // Either car may win the contact, so the gain is read from the one the event named.
    const int gained = paid[0].go == "player" ? obj("player")->getComponent<Carinfo>()->exp
                                              : obj("Enemy")->getComponent<Carinfo>()->exp;
    EXPECT_GE(gained, 100);
}

TEST_F(banshouTest, ARivalCollectsItToo) {
    drive("Enemy");
    ASSERT_EQ(paid.size(), 1u);
    EXPECT_EQ(paid[0].go, "Enemy");
    EXPECT_GE(obj("Enemy")->getComponent<Carinfo>()->exp, 100);
    EXPECT_EQ(obj("player")->getComponent<Carinfo>()->exp, 0);
}

TEST_F(banshouTest, ThePlayersCarGainsTheFullAmountAtEarningZero) {
    drive("player");
    ASSERT_EQ(paid.size(), 1u);
    EXPECT_EQ(paid[0].go, "player");
    EXPECT_EQ(obj("player")->getComponent<Carinfo>()->exp, 100);
}

TEST_F(banshouTest, AZombieOrABuildingLeavesItStanding) {
    drive("zombie");
    drive("build");
    EXPECT_TRUE(paid.empty());
    EXPECT_TRUE(pickup);
}

}  // namespace
