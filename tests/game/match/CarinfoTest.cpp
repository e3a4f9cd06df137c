// Experience and levels of the cars, with the amounts the kill events carry.

#include "tests/game/scenes/MatchFixture.h"

#include "game/match/Carinfo.h"
#include "game/match/PSScale.h"
#include "game/world/Zombie.h"
#include "game/world/banshou.h"

using engine::GameObject;

// The tests raise the static kill events by hand with a credited car, an amount and the dead
// object, then read what the player's Carinfo made of them. Experience and level are often set
// directly first, which changes no level by itself: thresholds are looked at when a gain arrives.
class CarinfoTest : public MatchFixture {
protected:
    void SetUp() override {
        // The base fixture has to be ready before the match starts, and the car exists only once
        // it has.
        MatchFixture::SetUp();
        startMatch();
        car = engine::find("player");
        info = car->getComponent<Carinfo>();
    }
    GameObject* car = nullptr;
    Carinfo* info = nullptr;
};

// A gain is the amount times 1 + 0.02 per earning level, cut to an integer: at earning 1, 100
// gives 102, and 39 + 102 = 141. Level 2 begins at 40 and level 3 at 125, but one gain raises one
// level at most.
TEST_F(CarinfoTest, CreditedGainsAreScaledByEarningIn32BitFloat) {
    struct Case {
        int earning, startExp, amount, expectedExp, expectedLevel;
    };
    const Case cases[] = {
        {1, 39, 100, 141, 2},  // 102 from a pickup: level 2 only, even though 141 >= 125
        {3, 0, 100, 105, 2},   // the 32-bit product is just below 106
        {1, 0, 2, 2, 1},       // a zombie worth 2: the integer part of 2.04
        {0, 0, 20, 20, 1},     // a destroyed rival
    };
    for (const Case& c : cases) {
        Playerinfo::Instance().earning = c.earning;
        // The same car serves every case, so its level and experience are put back each time.
        info->level = 1;
        info->exp = c.startExp;
        banshou::dead.raise(car, c.amount, nullptr);
        EXPECT_EQ(info->exp, c.expectedExp) << "earning " << c.earning << " amount " << c.amount;
        EXPECT_EQ(info->level, c.expectedLevel)
            << "earning " << c.earning << " amount " << c.amount;
    }
}

TEST_F(CarinfoTest, OnlyTheCreditedCarGainsAndLevelEightGainsNothing) {
    GameObject* other = engine::createObject("someone else");
    // Neither a gain credited to another object nor one credited to nobody may reach the player's
    // car.
    Zombie::dead.raise(other, 3, nullptr);
    Zombie::dead.raise(nullptr, 0, nullptr);
    EXPECT_EQ(info->exp, 0);
    info->level = 8;
    info->exp = 5000;
    banshou::dead.raise(car, 100, nullptr);
    EXPECT_EQ(info->exp, 5000);
    EXPECT_EQ(info->level, 8);
}

TEST_F(CarinfoTest, ALevelUpMakesTheCarFasterStrongerBiggerAndWidensTheView) {
    // With earning at 0 the gain is exactly the amount raised, so 124 + 1 lands right on the
    // threshold of 125.
    Playerinfo::Instance().earning = 0;
    engine::GameObject* cam = engine::find("Main Cameraobj/Main Camera");
    const engine::Vec3 camBefore = cam->transform().position();
    const int speed = info->speed, atk = info->atk;
    info->exp = 124;
    info->level = 2;
    banshou::dead.raise(car, 1, nullptr);  // 125: level 3
    EXPECT_EQ(info->level, 3);
    EXPECT_EQ(info->speed, speed + 2);
    EXPECT_EQ(info->atk, atk + 70);
    // The player's level is copied to Playerinfo as well, where the experience bar reads it.
    EXPECT_EQ(Playerinfo::Instance().level, 3);
    EXPECT_FLOAT_EQ(car->transform().localScale().x, 2.4f);
    EXPECT_FLOAT_EQ(car->findChild("left")->getComponent<PSScale>()->psScaleFloat, 2.5f);
    EXPECT_FLOAT_EQ(car->findChild("right")->getComponent<PSScale>()->psScaleFloat, 2.5f);
    const engine::Vec3 moved = cam->transform().position() - camBefore;
    EXPECT_NEAR(moved.y, 18.0f, 1e-3f);
    EXPECT_NEAR(moved.z, -7.0f, 1e-3f);
    engine::GameObject* effect = engine::find("levelup");
    ASSERT_NE(effect, nullptr);
    EXPECT_EQ(effect->parent(), car);
    EXPECT_FLOAT_EQ(effect->getComponent<PSScale>()->psScaleFloat, 2.7f);
    seconds(2.1f);
    // Passing true finds hidden objects too, so the effect must be gone and not just switched off.
    EXPECT_EQ(engine::find("levelup", true), nullptr) << "the effect goes after 2 s";

    // One more gain of any size reaches level 4: scale 3.1.
    info->exp = 240;
    banshou::dead.raise(car, 1, nullptr);
    EXPECT_EQ(info->level, 4);
    EXPECT_FLOAT_EQ(car->transform().localScale().x, 3.1f);
}

TEST_F(CarinfoTest, RivalsTrickleExperienceAtTheirDifficulty) {
    // The difficulty sets the range of each gain: at 3, between 3 and 5 a second.
    Playerinfo::Instance().ailevel = 3;
    engine::GameObject* rival = engine::createObject("Enemy");
    rival->setTag("car");
    auto* rivalInfo = rival->addComponent<Carinfo>();
    frames(1);  // Start: the first gain comes at once
    EXPECT_GE(rivalInfo->exp, 3);
    EXPECT_LE(rivalInfo->exp, 5);
    // Each second is measured from the last reading. Six gains of at most 5 make 30, short of the
    // 40 for level 2.
    int last = rivalInfo->exp;
    for (int s = 0; s < 5; ++s) {
        seconds(1.0f);
        EXPECT_GE(rivalInfo->exp - last, 3);
        EXPECT_LE(rivalInfo->exp - last, 5);
        last = rivalInfo->exp;
    }
    rival->setActive(false);
    seconds(3.0f);
    EXPECT_EQ(rivalInfo->exp, last) << "a hidden rival stops gaining and stops listening";
    // The trickle and the event listener are separate sources of experience, so both are tried on
    // the hidden rival.
    banshou::dead.raise(rival, 100, nullptr);
    EXPECT_EQ(rivalInfo->exp, last);
}

TEST_F(CarinfoTest, ADestroyedCarAnnouncesItselfWithTwentyForARival) {
    engine::GameObject* rival = engine::createObject("Enemy");
    auto* rivalInfo = rival->addComponent<Carinfo>();
    // These start values cannot come from the expected event, so they show whether the callback
    // ran.
    int amount = -1;
    engine::GameObject* credited = nullptr;
    // The event is static and the lambda refers to locals, so it is registered under this test as
    // its key and removed before they go out of scope.
    Carinfo::dead.add(
        [&](engine::GameObject* go, int num, engine::GameObject* deadgo) {
            credited = go;
            amount = num;
            EXPECT_EQ(deadgo, rival);
        },
        this);
    rivalInfo->deadfunc(car);
    Carinfo::dead.remove(this);
    EXPECT_EQ(credited, car);
    EXPECT_EQ(amount, 20);
    EXPECT_EQ(info->exp, 20) << "the player's car listens too";
}
