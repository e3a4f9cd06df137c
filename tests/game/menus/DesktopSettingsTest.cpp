// The desktop settings page: reached from the menu's SETTINGS panel and the match's
// pause panel, worked by keys, pointer and pad, every change in the engine's settings
// at once (the mixer hears it that frame), RESET putting back only what the page
// shows, and a KEYS button only when the game has a key-binding page.

#include "engine/audio/AudioSystem.h"
#include "engine/core/Language.h"
#include "engine/input/Input.h"
#include "engine/input/KeyBindings.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiSystem.h"
#include "game/SceneNames.h"
#include "game/menus/DesktopSettingsView.h"
#include "game/menus/KeyBindingPage.h"
#include "game/menus/MatchPause.h"
#include "game/scenes/DesktopSettingsBuild.h"
#include "tests/game/menus/MenuFixture.h"

namespace {

constexpr const char* kPage = "Canvas/desktopview";

class DesktopSettingsTest : public MenuFixture {
protected:
    // The menu with its desktop page open, the pop-in over.
    void openFromMenu() {
        load(names::kMenuScene);
        ASSERT_TRUE(click(find("Canvas/setupbutton")));
        ASSERT_TRUE(click(find("Canvas/setupview/card/desktop")));
        ASSERT_TRUE(find(kPage)->activeSelf());
        seconds(0.5f);
    }
    // A match a second in, paused by P, with the desktop page opened from the pause
    // panel; nullptr when a step of that failed.
    MatchPause* openFromPausedMatch() {
        load(names::kMatchScene);
        seconds(1.0f);
        auto* pause = component<MatchPause>();
        key("P");
        if (!pause || !pause->isopen || !click(find("Canvas/pauseview/card/desktop")))
            return nullptr;
        return pause;
    }
    std::string text(const std::string& path) {
        return find((std::string(kPage) + "/card/" + path).c_str())
            ->getComponent<engine::ui::Text>()
            ->text;
    }
    std::string focused() {
        const auto* f = engine::ui::UiSystem::get()->keyboardFocus();
        return f ? f->gameObject().name() : "";
    }
    float busGain(engine::AudioBus bus) {
        return engine::AudioSystem::get()->mixer().busVolume(bus);
    }
    void pointerAt(engine::Vec2 at, bool down) {
        if (down)
            engine::Input::get()->pointerDown(at);
        else
            engine::Input::get()->pointerUp(at);
        frames(1);
    }
    engine::DesktopSettings& settings() { return eng->settings(); }
};

TEST_F(DesktopSettingsTest, TheSlidersMoveByKeysAndAreHeardAtOnce) {
    openFromMenu();
    key("Down");  // the first key places the ring: on the first slider
    ASSERT_EQ(focused(), "master");
    key("Right");
    EXPECT_EQ(settings().masterVolume, 100) << "held at the top";
    for (int i = 0; i < 3; ++i)
        key("Left");
    EXPECT_EQ(settings().masterVolume, 70);
    EXPECT_EQ(text("mastervalue"), "70%");
    EXPECT_FLOAT_EQ(find("Canvas/desktopview/card/master/fill")->transform().localScale().x, 0.7f);
    EXPECT_FLOAT_EQ(busGain(engine::AudioBus::Effects), 0.7f);
    EXPECT_FLOAT_EQ(busGain(engine::AudioBus::Music), 0.7f);

    key("Down");
    ASSERT_EQ(focused(), "musicvolume") << "Up and Down still move the ring";
    key(engine::ui::UiSystem::kPadLeft);  // the pad's d-pad steps too
    EXPECT_EQ(settings().musicVolume, 90);
    EXPECT_NEAR(busGain(engine::AudioBus::Music), 0.63f, 1e-6f);
    EXPECT_FLOAT_EQ(busGain(engine::AudioBus::Effects), 0.7f);
    for (int i = 0; i < 12; ++i)
        key("Left");
    EXPECT_EQ(settings().musicVolume, 0) << "held at the bottom";
    EXPECT_FLOAT_EQ(busGain(engine::AudioBus::Music), 0.0f);
    EXPECT_TRUE(Playerinfo::Instance().music) << "the game's own music switch is another thing";
}

TEST_F(DesktopSettingsTest, ASliderGoesWhereThePointerPressesAndDragsIt) {
    openFromMenu();
    const engine::Vec2 centre =
        *engine::ui::screenCenterOf(*find("Canvas/desktopview/card/effects"));
    // The track is 880 reference px wide: a quarter from its left end is 25%.
    pointerAt(centre - engine::Vec2(220, 0), true);
    EXPECT_EQ(settings().effectsVolume, 25);
    engine::Input::get()->pointerMove(centre + engine::Vec2(176, 0));
    frames(1);
    EXPECT_EQ(settings().effectsVolume, 70);
    pointerAt(centre + engine::Vec2(176, 0), false);
    EXPECT_EQ(text("effectsvalue"), "70%");
    EXPECT_EQ(settings().masterVolume, 100) << "the other sliders stay";
}

TEST_F(DesktopSettingsTest, TogglesChoicesAndResetChangeOnlyThePagesSettings) {
    openFromMenu();
    settings().firstMatchHintSeen = true;
    settings().keyBindings["pause"] = 19;
    eng->settingsChanged();
    const std::uint64_t before = settings().revision;
    ASSERT_TRUE(click(find("Canvas/desktopview/card/fullscreen")));
    ASSERT_TRUE(click(find("Canvas/desktopview/card/vsync")));
    ASSERT_TRUE(click(find("Canvas/desktopview/card/pauseaway")));
    ASSERT_TRUE(click(find("Canvas/desktopview/card/reducedmotion")));
    EXPECT_TRUE(settings().fullscreen);
    EXPECT_FALSE(settings().vsync);
    EXPECT_FALSE(settings().pauseOnFocusLoss);
    EXPECT_TRUE(settings().reducedMotion);
    EXPECT_EQ(text("fullscreen/label"), "ON");
    EXPECT_EQ(text("vsync/label"), "OFF");
    EXPECT_GT(settings().revision, before);

    // A choice steps on by a click, and either way by Left and Right with the ring on it.
    ASSERT_TRUE(click(find("Canvas/desktopview/card/fpscap")));
    EXPECT_EQ(settings().fpsCap, 30);
    key("Right");
    key("Right");
    EXPECT_EQ(settings().fpsCap, 120);
    EXPECT_EQ(text("fpscap/label"), "120");
    key("Left");
    EXPECT_EQ(settings().fpsCap, 60);
    ASSERT_TRUE(click(find("Canvas/desktopview/card/msaa")));
    EXPECT_EQ(settings().msaa, 0);
    EXPECT_EQ(text("msaa/label"), "OFF");
    key("Left");
    key("Left");
    EXPECT_EQ(settings().msaa, 4) << "round the list";
    EXPECT_EQ(text("msaa/label"), "4X");

    ASSERT_TRUE(click(find("Canvas/desktopview/card/reset")));
    const engine::DesktopSettings defaults;
    EXPECT_EQ(settings().fullscreen, defaults.fullscreen);
    EXPECT_EQ(settings().vsync, defaults.vsync);
    EXPECT_EQ(settings().pauseOnFocusLoss, defaults.pauseOnFocusLoss);
    EXPECT_EQ(settings().reducedMotion, defaults.reducedMotion);
    EXPECT_EQ(settings().fpsCap, defaults.fpsCap);
    EXPECT_EQ(settings().msaa, defaults.msaa);
    EXPECT_EQ(text("fpscap/label"), "DISPLAY");
    EXPECT_EQ(text("msaa/label"), "AUTO");
    EXPECT_TRUE(settings().firstMatchHintSeen) << "not the page's to reset";
    EXPECT_EQ(settings().keyBindings.at("pause"), 19);

    // BACK, or Escape, closes the page onto the SETTINGS panel.
    key("Escape");
    EXPECT_FALSE(find(kPage)->activeSelf());
    EXPECT_TRUE(find("Canvas/setupview")->activeSelf());
}

// KEYS opens the key-binding page over the desktop page, as often as the player
// likes (the page goes when it is left); a game with no such page shows no KEYS.
TEST_F(DesktopSettingsTest, KeysOpensTheKeyBindingPageEachTime) {
    load(names::kMenuScene);
    ASSERT_TRUE(click(find("Canvas/setupbutton")));
    ASSERT_TRUE(click(find("Canvas/setupview/card/desktop")));
    seconds(0.5f);
    for (int time = 0; time < 2; ++time) {
        ASSERT_TRUE(click(find("Canvas/desktopview/card/keys"))) << "opening " << time + 1;
        seconds(0.5f);  // the card's pop-in
        ASSERT_NE(find("Canvas/keybindings"), nullptr);
        EXPECT_TRUE(find("Canvas/keybindings")->activeInHierarchy());
        ASSERT_TRUE(click(find("Canvas/keybindings/card/back")));
        frames(2);
        const engine::GameObject* left = find("Canvas/keybindings");
        EXPECT_TRUE(!left || !left->activeInHierarchy()) << "the page goes when it is left";
        EXPECT_TRUE(find(kPage)->activeSelf()) << "onto the desktop page it was opened from";
    }

    setKeysPageOpener({});
    load(names::kMenuScene);
    setKeysPageOpener([](engine::GameObject& canvas) { openKeyBindingPage(canvas, nullptr); });
    EXPECT_EQ(find("Canvas/desktopview/card/keys"), nullptr);
}

// TEXT opens its own page: each press moves a choice on round its list, and what the
// game reads (the language's texts, the rivals' palette, the text size) follows;
// Escape closes only that page.
TEST_F(DesktopSettingsTest, TheTextPageChoosesLanguageColoursAndSize) {
    openFromMenu();
    ASSERT_TRUE(click(find("Canvas/desktopview/card/text")));
    seconds(0.5f);
    ASSERT_TRUE(find("Canvas/textview")->activeSelf());
    auto shown = [&](const char* choice) {
        return find((std::string("Canvas/textview/card/") + choice + "/label").c_str())
            ->getComponent<engine::ui::Text>()
            ->text;
    };
    EXPECT_EQ(shown("language"), "AUTO");
    const struct {
        const char* language;
        const char* shownAs;
        const char* back;
    } languages[] = {{"en", "ENGLISH", "BACK"},
                     {"es", "ESPAÑOL", "VOLVER"},
                     {"de", "DEUTSCH", "ZURÜCK"},
                     {"", "AUTO", "BACK"}};
    for (const auto& l : languages) {
        ASSERT_TRUE(click(find("Canvas/textview/card/language")));
        EXPECT_EQ(settings().language, l.language);
        EXPECT_EQ(engine::tr("BACK"), l.back) << "the texts follow at once";
    }
    EXPECT_EQ(shown("language"), "AUTO");

    ASSERT_TRUE(click(find("Canvas/textview/card/palette")));
    EXPECT_EQ(settings().palette, "blue-orange");
    EXPECT_EQ(shown("palette"), "BLUE / ORANGE");
    ASSERT_TRUE(click(find("Canvas/textview/card/textsize")));
    ASSERT_TRUE(click(find("Canvas/textview/card/textsize")));
    EXPECT_EQ(settings().uiScale, 150);
    ASSERT_TRUE(click(find("Canvas/textview/card/textsize")));
    EXPECT_EQ(settings().uiScale, 100) << "round the list";

    key("Escape");
    EXPECT_FALSE(find("Canvas/textview")->activeSelf());
    EXPECT_TRUE(find(kPage)->activeSelf()) << "back onto the desktop page";
}

// The TEXT page by the keyboard alone: the ring walks its choices, Left and Right
// step the one it is on, Return on TEXT opens it and Escape leaves it.
TEST_F(DesktopSettingsTest, TheTextPageWorksByKeysAlone) {
    openFromMenu();
    for (int i = 0; i < 40 && focused() != "text"; ++i)
        key("Tab");
    ASSERT_EQ(focused(), "text");
    key("Return");
    seconds(0.5f);
    ASSERT_TRUE(find("Canvas/textview")->activeSelf());
    // The ring comes onto the page; Up walks its choices from the bottom.
    std::string walk = focused();
    for (int i = 0; i < 6 && focused() != "palette"; ++i) {
        key("Up");
        walk += " > " + focused();
    }
    SCOPED_TRACE(walk);
    ASSERT_EQ(focused(), "palette");
    key("Right");
    EXPECT_EQ(settings().palette, "blue-orange");
    key("Left");
    EXPECT_EQ(settings().palette, "standard");
    key("Down");
    ASSERT_EQ(focused(), "textsize");
    key("Left");
    EXPECT_EQ(settings().uiScale, 150) << "round the list the other way";
    key("Escape");
    EXPECT_FALSE(find("Canvas/textview")->activeSelf());
    EXPECT_TRUE(find(kPage)->activeSelf());
}

TEST_F(DesktopSettingsTest, ThePausePanelOpensThePageAndGoingOnClosesIt) {
    MatchPause* pause = openFromPausedMatch();
    ASSERT_NE(pause, nullptr);
    EXPECT_TRUE(find(kPage)->activeSelf());
    EXPECT_EQ(eng->time().timeScale, 0.0f) << "the match stays paused under it";
    key("Escape");
    EXPECT_FALSE(find(kPage)->activeSelf()) << "Escape closes the page first";
    EXPECT_TRUE(pause->isopen);
    ASSERT_TRUE(click(find("Canvas/pauseview/card/desktop")));
    key("P");
    EXPECT_FALSE(pause->isopen);
    EXPECT_FALSE(find(kPage)->activeSelf());
    EXPECT_EQ(eng->time().timeScale, 1.0f);
}

// The key-binding page over a paused match: the key being chosen is the page's alone,
// so neither P (the pause key) nor Escape (cancelling the choice) also reaches the
// pause panel or the pages under it.
TEST_F(DesktopSettingsTest, TheKeyBeingChosenReachesNothingButThePage) {
    MatchPause* pause = openFromPausedMatch();
    ASSERT_NE(pause, nullptr);
    ASSERT_TRUE(click(find("Canvas/desktopview/card/keys")));
    seconds(0.5f);
    auto* page = component<KeyBindingPage>();
    ASSERT_NE(page, nullptr);
    const auto boundTo = [&](const char* action) {
        return engine::KeyBindings::scancodeOf(settings(), action);
    };
    const int pKey = engine::KeyBindings::scancodeOfName("P");

    for (const char* chosen : {"Escape", "P"}) {
        SCOPED_TRACE(chosen);
        ASSERT_TRUE(click(find("Canvas/keybindings/card/key_confirm")));
        ASSERT_GE(page->capturing, 0);
        key(chosen);
        EXPECT_EQ(page->capturing, -1);
        EXPECT_TRUE(pause->isopen) << "the pause panel did not hear the key";
        EXPECT_TRUE(find("Canvas/keybindings")->activeInHierarchy()) << "nor the page's Escape";
        EXPECT_TRUE(find(kPage)->activeSelf()) << "nor the desktop page's";
        EXPECT_FALSE(engine::Input::get()->keysClaimed());
    }
    EXPECT_EQ(boundTo("confirm"), pKey);
    EXPECT_NE(boundTo("pause"), pKey) << "the pause action traded its key away";
    EXPECT_EQ(eng->time().timeScale, 0.0f);

    // Once chosen, keys act again: the pause's new key (Return) goes on with the match.
    ASSERT_TRUE(click(find("Canvas/keybindings/card/back")));
    frames(2);
    key("Escape");
    EXPECT_FALSE(find(kPage)->activeSelf());
    key(engine::KeyBindings::keyName(boundTo("pause")).c_str());
    EXPECT_FALSE(pause->isopen);
}

// Above 100 % the page is two cards. The first holds the volumes: the ring works
// them as at 100 %. MORE, reached by keys alone, opens the second card over it (the
// pad's A); its BACK (the pad's B) goes back to the first with the ring on MORE, and
// Escape then leaves the page.
TEST_F(DesktopSettingsTest, AtLargerTextSizesMoreOpensTheRestAndItsBackReturnsToIt) {
    settings().uiScale = 150;
    eng->settingsChanged();
    openFromMenu();
    EXPECT_EQ(find("Canvas/desktopview/card/fullscreen"), nullptr) << "on the second card";
    key("Down");
    ASSERT_EQ(focused(), "master");
    key("Left");
    key("Left");
    EXPECT_EQ(settings().masterVolume, 80);
    EXPECT_EQ(text("mastervalue"), "80%");
    std::string walk = focused();
    for (int i = 0; i < 8 && focused() != "back"; ++i) {
        key("Down");
        walk += " > " + focused();
    }
    key("Left");  // MORE stands beside BACK
    ASSERT_EQ(focused(), "more") << walk;
    key(engine::ui::UiSystem::kPadA);
    seconds(0.5f);
    engine::GameObject* more = find("Canvas/desktopmore");
    ASSERT_TRUE(more->activeSelf());
    walk = focused();
    for (int i = 0; i < 8 && focused() != "fpscap"; ++i) {
        key("Up");
        walk += " > " + focused();
    }
    ASSERT_EQ(focused(), "fpscap") << walk;
    key("Right");
    EXPECT_EQ(settings().fpsCap, 30);
    EXPECT_EQ(find("Canvas/desktopmore/card/fpscap/label")->getComponent<engine::ui::Text>()->text,
              "30");

    key(engine::ui::UiSystem::kPadB);
    EXPECT_FALSE(more->activeSelf());
    EXPECT_TRUE(find(kPage)->activeSelf()) << "back on the first card";
    EXPECT_EQ(focused(), "more") << "the ring where the player left";
    key("Escape");
    EXPECT_FALSE(find(kPage)->activeSelf());
    EXPECT_TRUE(find("Canvas/setupview")->activeSelf());
}

// Going on with a paused match hides the desktop page with every page over it: the
// second card and the TEXT page opened from it.
TEST_F(DesktopSettingsTest, GoingOnWithTheMatchHidesThePagesOverTheDesktopPage) {
    settings().uiScale = 125;
    eng->settingsChanged();
    MatchPause* pause = openFromPausedMatch();
    ASSERT_NE(pause, nullptr);
    ASSERT_TRUE(click(find("Canvas/desktopview/card/more")));
    ASSERT_TRUE(click(find("Canvas/desktopmore/card/text")));
    ASSERT_TRUE(find("Canvas/textview")->activeSelf());
    key("P");
    EXPECT_FALSE(pause->isopen);
    for (const char* page : {kPage, "Canvas/desktopmore", "Canvas/textview"})
        EXPECT_FALSE(find(page)->activeSelf()) << page;
    EXPECT_EQ(eng->time().timeScale, 1.0f);
}

// Reduced motion: a panel opens at its own size and place at once.
TEST_F(DesktopSettingsTest, ReducedMotionOpensPanelsWithoutThePopIn) {
    load(names::kMenuScene);
    engine::GameObject* card = find("Canvas/setupview/card");
    ASSERT_TRUE(click(find("Canvas/setupbutton")));
    EXPECT_LT(card->transform().localScale().x, 1.0f) << "the pop-in plays";
    seconds(0.5f);
    ASSERT_TRUE(click(find("Canvas/setupview/card/back")));
    settings().reducedMotion = true;
    eng->settingsChanged();
    ASSERT_TRUE(click(find("Canvas/setupbutton")));
    EXPECT_EQ(card->transform().localScale().x, 1.0f);
}

}  // namespace
