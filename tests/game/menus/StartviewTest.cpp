// The main menu: upgrades for gold and by video, the start counter and its
// interstitial, renaming.

#include "engine/ui/Button.h"
#include "engine/ui/InputField.h"
#include "engine/ui/Text.h"
#include "game/SceneNames.h"
#include "game/ads/InterstitialAdScene.h"
#include "game/ads/RewardedVideoAdScene.h"
#include "game/menus/Startview.h"
#include "tests/game/menus/MenuFixture.h"

namespace {

class StartviewTest : public MenuFixture {
protected:
    Startview& menu() {
        load(names::kMenuScene);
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

// Saved levels run up to 2147483647: the price and the multiplier label are summed in
// 64 bits and held at the 32-bit limit, on the gold buttons and the video ones alike.
TEST_F(StartviewTest, LevelsUpToTheLimitShowAHeldPriceAndLabelAndStillSell) {
    Startview& m = menu();
    Playerinfo& r = Playerinfo::Instance();
    struct Case {
        int level;
        const char* money;
        const char* label;
    };
    const Case cases[] = {
        {42949668, "2147483600", "*858994.38"},
        {42949669, "2147483647", "*858994.38"},  // 50 L + 200 passes the limit
        {1073741773, "2147483647", "*21474836.00"},
        {1073741774, "2147483647", "*21474836.00"},  // 2 L + 100 passes the limit
        {2147483647, "2147483647", "*21474836.00"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.level);
        r.power = r.speed = r.earning = c.level;
        r.gold = 0;
        r.canbuypower = true;
        frames(1);
        EXPECT_EQ(text(m.powermoney), c.money);
        EXPECT_EQ(text(m.speedmoney), c.money);
        EXPECT_EQ(text(m.earningtext), c.label);
        EXPECT_EQ(text(m.powervideotext), c.label);
    }
    // At the top level the price is all the gold there can be, and the level stays.
    r.gold = 2147483647;
    frames(1);
    ASSERT_TRUE(click(&m.speed->gameObject()));
    EXPECT_EQ(r.gold, 0);
    EXPECT_EQ(r.speed, 2147483647);
    EXPECT_EQ(saved().substr(0, 15), "|0|2147483647|2");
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

// Whatever bytes reach the name field, the name is valid UTF-8, each bad sequence one
// U+FFFD, with no control characters and no bidirectional overrides or isolates;
// well-formed names of any script stay as typed.
TEST_F(StartviewTest, RenamingKeepsOnlyValidVisibleCharacters) {
    Startview& m = menu();
    Playerinfo& r = Playerinfo::Instance();
    engine::GameObject& field = m.inputfield->gameObject();
    const std::string bad = "\xEF\xBF\xBD";  // U+FFFD
    struct Case {
        const char* what;
        std::string typed;
        std::string name;
    };
    const Case cases[] = {
        {"overlong slash",
         "a\xC0\xAF"
         "b",
         "a" + bad + bad + "b"},
        {"overlong in three bytes", "\xE0\x80\xAF", bad + bad + bad},
        {"overlong in four bytes", "\xF0\x80\x80\xAF", bad + bad + bad + bad},
        {"high surrogate", "x\xED\xA0\x80", "x" + bad + bad + bad},
        {"low surrogate", "\xED\xBF\xBFy", bad + bad + bad + "y"},
        {"past U+10FFFF", "\xF4\x90\x80\x80", bad + bad + bad + bad},
        {"lead F5", "\xF5\x80\x80\x80z", bad + bad + bad + bad + "z"},
        {"cut three-byte", "Rex\xE2\x82", "Rex" + bad},
        {"cut four-byte before a letter",
         "\xF0\x9F\x9A"
         "A",
         bad + "A"},
        {"stray continuation",
         "\x80"
         "A\xBF",
         bad + "A" + bad},
        {"C1 controls",
         "A\xC2\x85"
         "B\xC2\x9B"
         "C\xC2\x80",
         "ABC"},
        {"bidi override",
         "\xE2\x80\xAE"
         "reverse\xE2\x80\xAC",
         "reverse"},
        {"bidi embeddings",
         "\xE2\x80\xAA"
         "a\xE2\x80\xAB"
         "b\xE2\x80\xAD"
         "c",
         "abc"},
        {"bidi isolates",
         "\xE2\x81\xA6"
         "a\xE2\x81\xA7"
         "b\xE2\x81\xA8"
         "c\xE2\x81\xA9",
         "abc"},
        {"accents", "Zo\xC3\xAB Ren\xC3\xA9", "Zo\xC3\xAB Ren\xC3\xA9"},
        {"three-byte script", "\xE9\x81\x8B\xE8\xBB\xA2\xE6\x89\x8B",
         "\xE9\x81\x8B\xE8\xBB\xA2\xE6\x89\x8B"},
        {"four-byte emoji", "\xF0\x9F\x9A\x97 Rex", "\xF0\x9F\x9A\x97 Rex"},
        {"the edges of each range",
         "\xC2\xA0\xDF\xBF\xE0\xA0\x80\xED\x9F\xBF\xEE\x80\x80\xF0\x90\x80\x80\xF4\x8F\xBF\xBF",
         "\xC2\xA0\xDF\xBF\xE0\xA0\x80\xED\x9F\xBF\xEE\x80\x80\xF0\x90\x80\x80\xF4\x8F\xBF\xBF"},
        {"left-to-right mark stays",
         "a\xE2\x80\x8E"
         "b",
         "a\xE2\x80\x8E"
         "b"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        ASSERT_TRUE(engine::ui::typeInto(field, c.typed));
        frames(1);
        EXPECT_EQ(r.name, c.name);
        EXPECT_EQ(text(m.nametext), c.name);
    }
    // Text set on the field some other way than typing is cleaned the same.
    m.inputfield->setText(
        "\xC0\xAF\xE2\x80\xAE"
        "ok\xC2\x9F");
    m.inputfield->activate();
    m.inputfield->deactivate();
    EXPECT_EQ(r.name, bad + bad + "ok");
}

}  // namespace
