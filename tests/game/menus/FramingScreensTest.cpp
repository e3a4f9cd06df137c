// The splash, the loading panel, the two settings panels, the how-to-play panel, and
// one walk round the whole loop with the keyboard alone.

#include <fmt/format.h>

#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiSystem.h"
#include "game/SceneNames.h"
#include "game/match/Timedown.h"
#include "game/menus/Startview.h"
#include "game/menus/changescene.h"
#include "game/menus/gameover.h"
#include "game/menus/setup.h"
#include "game/menus/setupview.h"
#include "tests/game/menus/MenuFixture.h"

namespace {

class FramingScreensTest : public MenuFixture {};

TEST_F(FramingScreensTest, TheSplashShowsForThreeSecondsOfGameTime) {
    load(names::kSplashScene);
    seconds(2.9f);
    EXPECT_EQ(eng->activeSceneName(), names::kSplashScene);
    seconds(0.2f);
    EXPECT_EQ(eng->activeSceneName(), names::kMenuScene);
}

TEST_F(FramingScreensTest, TheLoadingPercentageIsCutNotRounded) {
    EXPECT_EQ(changescene::progressText(0.456f), "LOADING...45%");
    EXPECT_EQ(changescene::progressText(0.999f), "LOADING...99%");
    EXPECT_EQ(changescene::progressText(0.0f), "LOADING...0%");
    EXPECT_EQ(changescene::progressText(1.0f), "LOADING...100%");
}

TEST_F(FramingScreensTest, TheLoadingPanelNamesOneRivalASlotAndLoadsTheMatch) {
    load(names::kMenuScene);
    auto* menu = component<Startview>();
    menu->loading->setActive(true);
    frames(1);
    auto* loader = component<changescene>();
    const auto& pool = Playerinfo::Instance().EnemyName;
    ASSERT_EQ(pool.size(), loader->nametext.size());
    for (std::size_t i = 0; i < pool.size(); ++i) {
        EXPECT_EQ(loader->nametext[i]->text, pool[i]);
        EXPECT_NE(
            std::find(changescene::kRivalNames.begin(), changescene::kRivalNames.end(), pool[i]),
            changescene::kRivalNames.end());
    }
    EXPECT_EQ(loader->namelist.size(), 22u);
    for (int i = 0; i < 120 && eng->activeSceneName() != names::kMatchScene; ++i)
        frames(1);
    EXPECT_EQ(eng->activeSceneName(), names::kMatchScene);
}

TEST_F(FramingScreensTest, TheSettingsSwitchesFlipTheirOwnFlagsAndCopyThemIntoTheRecord) {
    load(names::kMenuScene);
    auto* view = component<setupview>();
    Playerinfo& r = Playerinfo::Instance();
    view->musicfunc();
    EXPECT_FALSE(r.music);
    EXPECT_EQ(view->music->getComponent<engine::ui::Image>()->sprite, "icon_music_off");
    view->musicfunc();
    EXPECT_TRUE(r.music);
    EXPECT_EQ(view->music->getComponent<engine::ui::Image>()->sprite, "icon_music");
    view->shockfunc();
    EXPECT_FALSE(r.shake);

    // The match's panel has its own idea: it starts on, whatever the record says.
    load(names::kMatchScene);
    auto* inMatch = component<setup>();
    inMatch->shockfunc();
    EXPECT_FALSE(r.shake);
    inMatch->shockfunc();
    EXPECT_TRUE(r.shake);
    inMatch->musicfunc();
    EXPECT_FALSE(r.music);
}

// The menu's "?" shows how to play, the same lines as the first match's hint, and
// every way out closes it.
TEST_F(FramingScreensTest, TheQuestionMarkShowsHowToPlayUntilClosed) {
    load(names::kMenuScene);
    engine::GameObject* panel = find("Canvas/howtoplayview");
    ASSERT_NE(panel, nullptr);
    EXPECT_FALSE(panel->activeSelf());
    auto* ui = engine::ui::UiSystem::get();
    for (const char* way : {"Escape", "GamepadB", "close", "ok"}) {
        SCOPED_TRACE(way);
        ASSERT_TRUE(click(find("Canvas/helpbutton")));
        ASSERT_TRUE(panel->activeSelf());
        for (const char* line : {"steer", "stronger", "equal", "weaker", "gold"})
            EXPECT_NE(find((std::string("Canvas/howtoplayview/card/") + line).c_str()), nullptr)
                << line;
        if (std::string(way) == "close" || std::string(way) == "ok") {
            ASSERT_TRUE(click(find((std::string("Canvas/howtoplayview/card/") + way).c_str())));
        } else {
            key(way);
            EXPECT_EQ(ui->keyboardFocus()->gameObject().name(), "helpbutton")
                << "the key gives the focus back to the button that opened the panel";
        }
        EXPECT_FALSE(panel->activeSelf());
    }
    EXPECT_EQ(eng->activeSceneName(), names::kMenuScene);
}

// Menu, match, results and back, with nothing but keys.
TEST_F(FramingScreensTest, TheWholeLoopGoesRoundWithTheKeyboardAlone) {
    load(names::kSplashScene);
    seconds(3.2f);
    ASSERT_NE(component<Startview>(), nullptr);
    auto* ui = engine::ui::UiSystem::get();
    // The first key shows the ring on the main action, the start button.
    key("Down");
    ASSERT_TRUE(ui->focusRingShown());
    EXPECT_EQ(ui->keyboardFocus()->gameObject().name(), "start");
    // Into the skin gallery and out again with Escape.
    key("Left");  // the power card
    key("Up");    // the card draws
    key("Up");    // the skins
    ASSERT_EQ(ui->keyboardFocus()->gameObject().name(), "skinbutton");
    key("Return");
    EXPECT_TRUE(find("Canvas/skinview")->activeSelf());
    EXPECT_FALSE(ui->focusRingDrawn()) << "the gallery covers the skins button";
    key("Escape");
    EXPECT_FALSE(find("Canvas/skinview")->activeSelf());
    EXPECT_TRUE(ui->focusRingDrawn()) << "back on the skins button";
    // Tab round to the start button and press it with Space.
    for (int i = 0; i < 12 && ui->keyboardFocus()->gameObject().name() != "start"; ++i)
        key("Tab");
    ASSERT_EQ(ui->keyboardFocus()->gameObject().name(), "start");
    key("Space");
    for (int i = 0; i < 200 && eng->activeSceneName() != names::kMatchScene; ++i)
        frames(1);
    ASSERT_EQ(eng->activeSceneName(), names::kMatchScene);
    frames(2);
    // Escape opens the match's settings and closes them again.
    key("Escape");
    EXPECT_TRUE(find("Canvas/setup")->activeSelf());
    key("Escape");
    EXPECT_FALSE(find("Canvas/setup")->activeSelf());
    component<Timedown>()->time = 1;
    seconds(2.5f);
    ASSERT_TRUE(find("Canvas/gameover")->activeSelf());
    Playerinfo::Instance().current = 40;
    const int gold = Playerinfo::Instance().gold;
    // Down to the buttons, on to NEXT, press.
    key("Return");
    for (int i = 0; i < 4 && ui->keyboardFocus()->gameObject().name() != "back"; ++i)
        key("Left");
    ASSERT_EQ(ui->keyboardFocus()->gameObject().name(), "back");
    key("Return");
    frames(2);
    EXPECT_EQ(eng->activeSceneName(), names::kMenuScene);
    EXPECT_EQ(Playerinfo::Instance().gold, gold + 20);
    EXPECT_NE(saved().find(fmt::format("|{}|", gold + 20)), std::string::npos);
    // The ring goes away when the mouse moves.
    engine::Input::get()->pointerMove({10, 10});
    key("Down");
    engine::Input::get()->pointerMove({20, 20});
    frames(1);
    EXPECT_FALSE(ui->focusRingShown());
}

}  // namespace
