// The crown goes to the car with the most experience; ties go to the earlier car, the
// player's car first.
#include "game/match/Champion.h"
#include "tests/game/match/HudFixture.h"

namespace {

class ChampionTest : public HudFixture {
protected:
    void SetUp() override {
        HudFixture::SetUp();
        load(3, [](engine::SceneBuilder& b) {
            engine::GameObject* crown = b.create("crown");
            b.create("Champion")->addComponent<Champion>()->marker = crown;
        });
    }
    // Sets every car's experience (player first) and lets the crown move.
    void setExp(std::vector<int> exps) {
        info(player()).exp = exps[0];
        for (int i = 0; i < 3; ++i)
            info(rival(i)).exp = exps[static_cast<std::size_t>(i) + 1];
        frames(1);
    }
    static engine::GameObject* crownParent() { return engine::find("crown", true)->parent(); }
};

TEST_F(ChampionTest, TheCrownSitsAboveTheCarWithTheMostExperience) {
    struct Case {
        std::vector<int> exps;
        int leader;  // -1: the player's car
    };
    for (const Case& c : {Case{{0, 0, 0, 0}, -1}, Case{{0, 0, 1, 0}, 1}, Case{{5, 5, 0, 0}, -1},
                          Case{{5, 3, 7, 7}, 1}, Case{{50, 3, 7, 7}, -1}}) {
        SCOPED_TRACE(::testing::PrintToString(c.exps));
        setExp(c.exps);
        EXPECT_EQ(crownParent(), c.leader < 0 ? &player() : &rival(c.leader));
        EXPECT_EQ(engine::find("crown", true)->transform().localPosition(), Champion::kAboveCar);
    }
}

TEST_F(ChampionTest, ACrownHiddenWithADestroyedLeaderMovesOnWhenOvertaken) {
    setExp({0, 30, 0, 0});
    rival(0).setActive(false);  // destroyed: hidden, its experience kept
    frames(1);
    EXPECT_EQ(crownParent(), &rival(0));
    EXPECT_FALSE(engine::find("crown", true)->activeInHierarchy());
    setExp({31, 30, 0, 0});
    EXPECT_EQ(crownParent(), &player());
    EXPECT_TRUE(engine::find("crown")->activeInHierarchy());
}

}  // namespace
