// The main menu: upgrades for gold and by video, the start counter and its
// interstitial, renaming.

#include "engine/ui/Button.h"
#include "engine/ui/InputField.h"
#include "engine/ui/Text.h"
#include "game/ads/InterstitialAdScene.h"
#include "game/ads/RewardedVideoAdScene.h"
#include "game/menus/Startview.h"
#include "tests/game/menus/MenuFixture.h"

namespace {

class StartviewTest : public MenuFixture {
protected:
    Startview& menu() {
        load("levelup");
        Startview* m = component<Startview>();
        EXPECT_NE(m, nullptr);
        return *m;
    }
    static std::string text(const engine::Handle<engine::ui::Text>& t) {
        return t ? t->text : "<none>";
    }
};

TEST_F(StartviewTest, AGoldUpgradeAtTheExactPriceLeavesNothingAndRaisesThePrice) {
    Startview& m = menu();
    Playerinfo& r = Playerinfo::Instance();
    r.gold = 250;
    frames(1);
    EXPECT_TRUE(m.power->interactable);
    EXPECT_EQ(text(m.powermoney), "250");
    EXPECT_EQ(text(m.powertext), "*1.02");
    ASSERT_TRUE(click(&m.power->gameObject()));
    EXPECT_EQ(r.gold, 0);
    EXPECT_EQ(r.power, 2);
    EXPECT_EQ(text(m.powermoney), "300");
    EXPECT_EQ(text(m.powertext), "*1.04");
    EXPECT_EQ(saved().substr(0, 9), "|0|1|2|1|");
    // Pressed again without the gold: reported, nothing bought.
    m.powerfunc();
    EXPECT_EQ(r.power, 2);
    EXPECT_NE(analytics().find("Main_Click:Powerup:1"), std::string::npos);
}

TEST_F(StartviewTest, ShortOfGoldTheFreeFlagDecidesBetweenTheVideoAndADisabledButton) {
    Startview& m = menu();
    Playerinfo& r = Playerinfo::Instance();
    r.gold = 249;
    r.canbuypower = true;
    r.canbuyspeed = false;
    frames(1);
    // Power: the free level by video, labelled with the current multiplier.
    EXPECT_FALSE(m.power->gameObject().activeSelf());
    EXPECT_TRUE(m.powervideo->gameObject().activeSelf());
    EXPECT_EQ(text(m.powervideotext), "*1.02");
    // Speed: no free level today, so the gold button stays, not pressable.
    EXPECT_TRUE(m.speed->gameObject().activeSelf());
    EXPECT_FALSE(m.speed->interactable);
    EXPECT_FALSE(m.speedvideo->gameObject().activeSelf());

    RewardedVideoAdScene::RewardedVideo.raise(std::string("power"));
    frames(1);
    EXPECT_EQ(r.power, 2);
    EXPECT_FALSE(r.canbuypower);
    EXPECT_EQ(r.gold, 249);
    EXPECT_TRUE(m.power->gameObject().activeSelf());
    EXPECT_FALSE(m.power->interactable);
    EXPECT_FALSE(m.powervideo->gameObject().activeSelf());
}

TEST_F(StartviewTest, OnlyTheThreeUpgradeRewardsChangeTheMenuAndEachRaiseGrantsALevel) {
    menu();
    Playerinfo& r = Playerinfo::Instance();
    const int gold = r.gold;
    for (const char* other : {"skin", "over", ""})
        RewardedVideoAdScene::RewardedVideo.raise(std::string(other));
    EXPECT_EQ(r.power + r.speed + r.earning, 3);
    EXPECT_EQ(r.gold, gold);
    RewardedVideoAdScene::RewardedVideo.raise(std::string("speed"));
    RewardedVideoAdScene::RewardedVideo.raise(std::string("speed"));
    EXPECT_EQ(r.speed, 3);
}

TEST_F(StartviewTest, EveryThirdStartOfAProcessShowsAnInterstitialBeforeTheLoading) {
    Startview& m = menu();
    Playerinfo& r = Playerinfo::Instance();
    seconds(1);  // the interstitial has loaded
    for (int start = 1; start <= 2; ++start) {
        m.startfunc();
        EXPECT_TRUE(m.loading->activeSelf()) << "start " << start;
        m.loading->setActive(false);
        EXPECT_EQ(r.playidx, 1 + start);
    }
    m.startfunc();
    EXPECT_EQ(r.playtime, 1);
    EXPECT_EQ(r.playidx, 4);
    EXPECT_NE(saved().find("|4|"), std::string::npos) << saved();
    EXPECT_FALSE(m.loading->activeSelf()) << "the interstitial comes first";
    // The simulated viewer watches it and closes it; then the match loads.
    for (int i = 0; i < 60 * 40 && !m.loading->activeSelf(); ++i)
        frames(1);
    EXPECT_TRUE(m.loading->activeSelf());
}

TEST_F(StartviewTest, AFailedInterstitialKeepsTheMenuAndTheNextPressStartsAtOnce) {
    ASSERT_FALSE(engine::SdkKnobs::set("interstitial", "fail:no fill").has_value());
    Startview& m = menu();
    Playerinfo& r = Playerinfo::Instance();
    r.playtime = 3;
    seconds(1);
    m.startfunc();
    seconds(1);
    EXPECT_FALSE(m.loading->activeSelf());
    EXPECT_NE(analytics().find("FourGameInt_ShowFail:2:2"), std::string::npos);
    m.startfunc();
    EXPECT_TRUE(m.loading->activeSelf());
    EXPECT_EQ(r.playidx, 3);
}

TEST_F(StartviewTest, RenamingTakesTheTextAsTypedAnEmptyNameIncluded) {
    Startview& m = menu();
    Playerinfo& r = Playerinfo::Instance();
    engine::GameObject& field = m.inputfield->gameObject();
    ASSERT_TRUE(engine::ui::typeInto(field, "Zed the Crusher"));
    frames(1);
    EXPECT_EQ(r.name, "Zed the Crushe");  // the field holds 14 characters at most
    EXPECT_EQ(text(m.nametext), r.name);
    ASSERT_TRUE(engine::ui::typeInto(field, ""));
    frames(1);
    EXPECT_EQ(r.name, "");
    EXPECT_EQ(text(m.nametext), "");
    EXPECT_NE(analytics().find("Main_Click:ChangeName:1"), std::string::npos);
    // The name is not saved.
    EXPECT_EQ(saved().find("Zed"), std::string::npos);
}

}  // namespace
