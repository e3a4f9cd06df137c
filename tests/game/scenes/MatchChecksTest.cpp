// The rules the demo and the soak hold every match to: each one, broken on purpose in
// the real match, is noted once with what was seen; a match left alone breaks none.

#include "MatchFixture.h"

#include "game/SceneNames.h"
#include "game/diagnostics/MatchChecks.h"
#include "game/match/Carinfo.h"
#include "game/match/Gold.h"

namespace {

using MatchChecksTest = MatchFixture;

TEST_F(MatchChecksTest, AMatchLeftAloneBreaksNothing) {
    startMatch();
    MatchChecks checks;
    checks.begin();
    for (int i = 0; i < 120; ++i) {
        frames(1);
        checks.everyFrame();
    }
    checks.beforeSceneSwitch();
    ASSERT_TRUE(eng->loadSceneNow(names::kMatchScene));
    frames(1);
    checks.afterSceneSwitch();
    EXPECT_TRUE(checks.broken().empty()) << checks.broken().front();
}

TEST_F(MatchChecksTest, EachBrokenRuleIsNotedOnceWithWhatWasSeen) {
    startMatch();
    MatchChecks checks;
    checks.begin();
    Playerinfo::Instance().current = -7;
    engine::destroy(engine::find("game", true)->child(0));
    frames(1);
    checks.everyFrame();
    checks.everyFrame();
    // Something of the match that wrongly outlives it.
    checks.beforeSceneSwitch();
    engine::dontDestroyOnLoad(engine::find("Enemyarr", true));
    ASSERT_TRUE(eng->loadSceneNow(names::kMatchScene));
    frames(1);
    checks.afterSceneSwitch();

    const std::vector<std::string>& broken = checks.broken();
    ASSERT_EQ(broken.size(), 3u);
    EXPECT_EQ(broken[0], "Playerinfo current is never negative: -7");
    EXPECT_NE(broken[1].find("the zombie pool keeps its size"), std::string::npos) << broken[1];
    EXPECT_NE(broken[2].find("nothing of the match stays after the scene switch"),
              std::string::npos)
        << broken[2];
    EXPECT_NE(broken[2].find("\"Enemyarr\""), std::string::npos) << broken[2];
}

// The counters the match's objects keep: the gold counter and every car's experience,
// a hidden car's (a rival wrecked and put away) included.
TEST_F(MatchChecksTest, ANegativeGoldCounterOrCarExperienceIsNotedHiddenCarsIncluded) {
    startMatch();
    MatchChecks checks;
    checks.begin();
    Gold* gold = engine::find("Canvas", true)->getComponentInChildren<Gold>(true);
    ASSERT_NE(gold, nullptr);
    gold->Number = -40;
    engine::GameObject* rival = engine::find("Enemyarr", true)->child(0);
    rival->getComponent<Carinfo>()->name = "Rival One";
    rival->getComponent<Carinfo>()->exp = -3;
    rival->setActive(false);
    checks.everyFrame();
    ASSERT_EQ(checks.broken().size(), 2u);
    EXPECT_EQ(checks.broken()[0], "the gold counter is never negative: -40");
    EXPECT_EQ(checks.broken()[1], "a car's experience is never negative: Rival One has -3");
}

// A car that dropped below the road (a simulated body left without its collider)
// breaks a rule too.
TEST_F(MatchChecksTest, APlayersCarBelowTheRoadIsNoted) {
    startMatch();
    MatchChecks checks;
    checks.begin();
    engine::find("player")->transform().setPosition({0.0f, -6.0f, 0.0f});
    checks.everyFrame();
    ASSERT_EQ(checks.broken().size(), 1u);
    EXPECT_EQ(checks.broken()[0], "the player's car stays on the road: at height -6.0");
}

}  // namespace
