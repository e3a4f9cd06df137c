// The gold counter: what each credited kill pays, the popups of zombie kills, and
// the experience bar.

#include <climits>

#include "tests/game/world/ZombieFixture.h"

namespace {

class GoldTest : public ZombieFixture {
protected:
    void SetUp() override {
        ZombieFixture::SetUp();
        withGold = true;
        zombiesWalk = false;
        poolSize = 30;
    }

    // A pickup object, as the pickups raise their event with it.
    GameObject* pickup() {
        GameObject* o = engine::createObject("banshou");
        o->transform().setPosition({2.0f, 0.0f, 2.0f});
        return o;
    }

    std::string childText(GameObject& popup, std::string_view child) {
        GameObject* o = popup.findChild(child);
        return o ? o->getComponent<engine::ui::Text>()->text : "<missing>";
    }

    // Runs a zombie over with the player's car at a point on the screen.
    void runOver(Vec3 at = {0.0f, 0.0f, 5.0f}) {
        GameObject* z = zombieAt(at);
        z->getComponent<Zombie>()->OnTriggerEnter(*player->getComponent<engine::BoxCollider>());
    }
};

TEST_F(GoldTest, AZombieRunOverPaysAndFloatsAPlusPopup) {
    Playerinfo::Instance().earning = 1;
    load();
    GameObject* zombie = zombieAt({0.0f, 0.0f, 5.0f});
    gold->addgold(player, 3, zombie);

    EXPECT_EQ(gold->Number, 3);
    EXPECT_EQ(Playerinfo::Instance().current, 6);
    EXPECT_EQ(engine::find("Canvas/goldbar/goldtext")->getComponent<engine::ui::Text>()->text, "3");
    EXPECT_TRUE(gold->animator->isPlaying("gold"));
    const auto popups = instancesOf("goldtxt");
    ASSERT_EQ(popups.size(), 1u);
    EXPECT_EQ(popups[0]->parent(), engine::find("Canvas/txt"));
    EXPECT_EQ(childText(*popups[0], "gold"), "+ 3");
    EXPECT_TRUE(instancesOf("killnumtxt").empty());

    seconds(2.9f);
    EXPECT_EQ(instancesOf("goldtxt").size(), 1u);
    seconds(0.2f);
    EXPECT_TRUE(instancesOf("goldtxt").empty()) << "the gold popup is removed after 3 seconds";
}

TEST_F(GoldTest, PickupsAndCarKillsPayByTheEarningLevelWithoutPopups) {
    struct Case {
        int earning, num, number, current;
    };
    // At earning 3 the 32-bit product 1.06 × 100 lands just below 106.
    const Case cases[] = {
        {10, 100, 120, 1100}, {3, 100, 105, 400}, {0, 20, 20, 20}, {7, 20, 22, 160}};
    load();
    for (const Case& c : cases) {
        Playerinfo::Instance().earning = c.earning;
        Playerinfo::Instance().current = 0;
        gold->Number = 0;
        gold->addgold(player, c.num, pickup());
        EXPECT_EQ(gold->Number, c.number) << "earning " << c.earning << ", amount " << c.num;
        EXPECT_EQ(Playerinfo::Instance().current, c.current)
            << "earning " << c.earning << ", amount " << c.num;
    }
    EXPECT_TRUE(instancesOf("goldtxt").empty());
    EXPECT_EQ(gold->killnum, 0);
}

// Counters stop at the 32-bit limit instead of wrapping: the biggest earning level a
// save can hold, all-time counters at the top, and kills that keep coming.
TEST_F(GoldTest, KillsAtTheLimitsSaturateInsteadOfWrapping) {
    Playerinfo& info = Playerinfo::Instance();
    info.earning = INT_MAX;
    info.killzombies = INT_MAX;
    info.current = INT_MAX - 5;
    load();
    for (int i = 0; i < 3; ++i)
        runOver({0.0f, 0.0f, 5.0f + static_cast<float>(i)});
    gold->addgold(player, 100, pickup());
    EXPECT_EQ(info.killzombies, INT_MAX);
    EXPECT_EQ(info.current, INT_MAX);
    EXPECT_EQ(gold->Number, INT_MAX);
    EXPECT_GE(player->getComponent<Carinfo>()->exp, 0);

    // A million earning levels: 3000 times a million and one is past the limit.
    info.earning = 1000000;
    info.current = 0;
    gold->addgold(player, 3000, pickup());
    EXPECT_EQ(info.current, INT_MAX);
}

TEST_F(GoldTest, KillsNotCreditedToThePlayerPayNothing) {
    load();
    runOver();  // one paid kill, so the counter and text are not at their start
    const int number = gold->Number, current = Playerinfo::Instance().current;
    const std::size_t popups = instancesOf("goldtxt").size();

    gold->addgold(rival, 20, engine::createObject("Enemy"));  // a rival destroys a rival
    GameObject* z = zombieAt({0.0f, 0.0f, 5.0f});
    z->getComponent<Zombie>()->OnTriggerEnter(
        *rival->getComponent<engine::BoxCollider>());         // a rival's zombie
    gold->addgold(nullptr, 0, zombieAt({0.0f, 0.0f, 5.0f}));  // a zombie that wandered off

    EXPECT_EQ(gold->Number, number);
    EXPECT_EQ(Playerinfo::Instance().current, current);
    EXPECT_EQ(gold->killnum, 1);
    EXPECT_EQ(instancesOf("goldtxt").size(), popups);
}

TEST_F(GoldTest, EveryTenthZombieShowsTheKillPopup) {
    load();
    for (int i = 0; i < 9; ++i)
        runOver();
    EXPECT_TRUE(instancesOf("killnumtxt").empty());
    runOver();
    auto kills = instancesOf("killnumtxt");
    ASSERT_EQ(kills.size(), 1u);
    EXPECT_EQ(childText(*kills[0], "killnum"), "KILL10");
    EXPECT_EQ(kills[0]->parent(), engine::find("Canvas/txt"));
    // It sits where the gold popup of the same kill sits.
    const auto golds = instancesOf("goldtxt");
    EXPECT_EQ(kills[0]->transform().localPosition(), golds.back()->transform().localPosition());

    seconds(2.0f);
    EXPECT_TRUE(instancesOf("killnumtxt").empty()) << "the kill popup removes itself";

    // The twentieth, this time behind the camera: it still counts, the gold popup is
    // left unplaced, and the kill popup goes to the canvas origin.
    for (int i = 0; i < 9; ++i)
        runOver();
    runOver({0.0f, 0.0f, -60.0f});
    EXPECT_EQ(gold->killnum, 20);
    kills = instancesOf("killnumtxt");
    ASSERT_EQ(kills.size(), 1u);
    EXPECT_EQ(childText(*kills[0], "killnum"), "KILL20");
    EXPECT_EQ(kills[0]->transform().localPosition(), Vec3(0.0f));
    EXPECT_EQ(instancesOf("goldtxt").back()->parent(), nullptr);
}

TEST_F(GoldTest, TheExperienceBarShowsTheShareOfTheCurrentLevel) {
    load();
    auto bar = [] { return engine::find("Canvas/expbar/value")->transform().localScale(); };
    Playerinfo& info = Playerinfo::Instance();

    gold->Number = 20;
    frames(1);
    EXPECT_FLOAT_EQ(bar().x, 0.5f);
    EXPECT_EQ(gold->targetexp, 40);

    info.level = 3;
    gold->Number = 200;
    frames(1);
    EXPECT_NEAR(bar().x, (200.0f - 125.0f) / (240.0f - 125.0f), 1e-5f);
    EXPECT_FLOAT_EQ(bar().y, 1.0f);
    EXPECT_EQ(gold->value, 75);

    // One gain raises at most one level, so the share can pass 1: the fill stays full.
    gold->Number = 300;
    frames(1);
    EXPECT_FLOAT_EQ(bar().x, 1.0f);

    // At the top level there is no next threshold: the bar keeps its last look.
    info.level = 7;
    gold->Number = 1000;
    frames(1);
    const float atSeven = bar().x;
    EXPECT_NEAR(atSeven, (1000.0f - 800.0f) / 400.0f, 1e-5f);
    info.level = 8;
    gold->Number = 1500;
    frames(1);
    EXPECT_EQ(gold->value, 300);
    EXPECT_EQ(gold->targetexp, 400);
    EXPECT_FLOAT_EQ(bar().x, atSeven);
}

TEST_F(GoldTest, HidingTheCounterStopsItListening) {
    load();
    engine::find("Canvas/goldbar")->setActive(false);
    gold->Number = 0;
    runOver();
    EXPECT_EQ(gold->Number, 0);
    EXPECT_GT(Playerinfo::Instance().killzombies, 0);
}

}  // namespace
