// The match in a real (virtual) window at whatever rate it runs, no cap: a revive by
// video works wherever in the offer it is pressed (the ad holds the game, so the
// offer cannot run out beneath it), the window losing the focus to another X window
// pauses the match (unless the player's settings say not to), and the fullscreen
// setting moves the open window. Run under xvfb-run by ctest (label "windowed"); skipped
// without a display.

#include <gtest/gtest.h>

#include <SDL.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <functional>
#include <memory>

#include "engine/core/Engine.h"
#include "engine/input/Input.h"
#include "engine/render/GameWindow.h"
#include "engine/sdk/AdScreen.h"
#include "engine/sdk/SdkKnobs.h"
#include "engine/setup/Subsystems.h"
#include "engine/ui/Button.h"
#include "engine/ui/UiQueries.h"
#include "game/GameContent.h"
#include "game/SceneNames.h"
#include "game/match/PlayerC.h"
#include "game/match/Timedown.h"
#include "game/menus/MatchPause.h"
#include "game/menus/reborn.h"
#include "game/progress/Playerinfo.h"
#include "tests/game/FreshGame.h"
#include "tests/support/DataDir.h"

namespace {

using Clock = std::chrono::steady_clock;

class MatchWindowTest : public ::testing::Test {
protected:
    void SetUp() override {
        dir = testsupport::freshDataDir("crush-window-match");
        testsupport::freshRecord();
        registerGameContent();
        eng = std::make_unique<engine::Engine>(engine::Engine::Options{.deterministic = false});
        engine::installWindowed(*eng);
        ASSERT_EQ(engine::SdkKnobs::set("latency", "0.1"), std::nullopt);
        engine::GameWindow::Options options;
        options.title = "match window test";
        options.width = 180;
        options.height = 320;
        options.fpsCap = 0;  // no cap: as fast as the renderer goes
        std::string error;
        window = engine::GameWindow::open(*eng, options, error);
        if (!window) GTEST_SKIP() << "no window: " << error;
        last = Clock::now();
    }
    void TearDown() override {
        window.reset();
        eng.reset();
        std::filesystem::remove_all(dir);
    }

    // One frame at the real time since the last, as the windowed runner steps.
    void frame() {
        const auto now = Clock::now();
        const float dt =
            std::clamp(std::chrono::duration<float>(now - last).count(), 0.0001f, 0.25f);
        last = now;
        ASSERT_TRUE(window->step(dt));
        ++framesRun;
    }
    // Frames until the game has run a step: uncapped, most displayed frames run none
    // (the game steps at 1/60 s), and a press must reach a step before it is let go.
    void gameStep() {
        const auto steps = eng->time().realFrameCount;
        while (eng->time().realFrameCount == steps)
            frame();
    }
    // Frames until `done` holds; false after `seconds` of real time.
    bool until(const std::function<bool()>& done, double seconds) {
        const auto end = Clock::now() + std::chrono::duration<double>(seconds);
        while (!done()) {
            if (Clock::now() > end) return false;
            frame();
        }
        return true;
    }
    // The same, each frame one game step of 1/60 s however long it takes to draw: on a
    // busy machine a real-time frame may run many steps at once and step past a count
    // the test means to stop at.
    bool untilStepByStep(const std::function<bool()>& done, double seconds) {
        const auto end = Clock::now() + std::chrono::duration<double>(seconds);
        while (!done()) {
            if (Clock::now() > end) return false;
            const auto steps = eng->time().realFrameCount;
            while (eng->time().realFrameCount == steps) {
                if (!window->step(1.0f / 60.0f)) return false;
                ++framesRun;
            }
        }
        last = Clock::now();
        return true;
    }
    void realSeconds(double seconds) {
        const auto end = Clock::now() + std::chrono::duration<double>(seconds);
        while (Clock::now() < end)
            frame();
    }
    // The match, its first frames run and a rewarded video loaded.
    void match() {
        ASSERT_TRUE(eng->loadSceneNow(names::kMatchScene));
        realSeconds(1.0);
    }
    void tap(engine::Vec2 at) {
        engine::Input::get()->pointerDown(at);
        gameStep();
        engine::Input::get()->pointerUp(at);
        gameStep();
    }
    engine::GameObject* find(const char* path) { return engine::find(path, true); }
    template <typename T>
    T* component() {
        return engine::world().findObjectOfType<T>(true);
    }

    std::filesystem::path dir;
    std::unique_ptr<engine::Engine> eng;
    std::unique_ptr<engine::GameWindow> window;
    Clock::time_point last;
    long framesRun = 0;
};

TEST_F(MatchWindowTest, ARevivePressedAnywhereInTheOfferRevivesTheCarAndPaysNothing) {
    // The offer's frames, as it counts them; 430 is three steps before it runs out.
    for (const int pressAt : {1, 140, 400, 430}) {
        SCOPED_TRACE(pressAt);
        testsupport::freshRecord();
        match();
        Playerinfo& r = Playerinfo::Instance();
        const int gold = r.gold;
        r.isreborn = true;
        PlayerC* driver = component<PlayerC>();
        driver->dead();
        reborn* offer = component<reborn>();
        ASSERT_TRUE(until([&] { return offer->gameObject().activeSelf(); }, 5.0));
        engine::GameObject* results = find("Canvas/gameover");
        ASSERT_TRUE(untilStepByStep([&] { return offer->idx >= pressAt; }, 30.0));
        ASSERT_LT(offer->idx, 440) << "the offer is still up";
        const auto button = engine::ui::screenCenterOf(offer->brebron->gameObject());
        ASSERT_TRUE(button);
        tap(*button);
        ASSERT_TRUE(engine::AdScreen::showing());
        const int idx = offer->idx;
        const long before = framesRun;
        const auto shown = Clock::now();
        // Under the card nothing of the game moves: the offer's count stands.
        ASSERT_TRUE(until(
            [&] {
                EXPECT_FALSE(results->activeSelf()) << "the results opened beneath the ad";
                EXPECT_EQ(offer->idx, idx);
                return engine::AdScreen::closable();
            },
            10.0));
        // A card counting its 5 s in frames closes early in a window running faster
        // than 60 frames a second; one counting real time never does.
        const double shownFor = std::chrono::duration<double>(Clock::now() - shown).count();
        EXPECT_GE(shownFor, engine::AdScreen::kCountdownSeconds - 0.1)
            << "the card counted its 5 s in frames";
        std::printf("revive pressed at offer frame %d: the window ran %.0f frames a second\n",
                    pressAt, static_cast<double>(framesRun - before) / shownFor);
        tap((engine::AdScreen::kCloseMin + engine::AdScreen::kCloseMax) * 0.5f);
        EXPECT_FALSE(engine::AdScreen::showing());
        ASSERT_TRUE(until([&] { return !offer->gameObject().activeSelf(); }, 2.0));
        realSeconds(0.5);
        EXPECT_FALSE(driver->isdead) << "revived";
        EXPECT_TRUE(driver->cargo->activeSelf());
        EXPECT_FALSE(results->activeSelf());
        EXPECT_EQ(r.gold, gold);
        EXPECT_EQ(eng->time().timeScale, 1.0f);
    }
}

TEST_F(MatchWindowTest, AnotherWindowTakingTheFocusPausesTheMatchUntilResume) {
    match();
    SDL_Window* game = SDL_GL_GetCurrentWindow();
    ASSERT_NE(game, nullptr);
    SDL_Window* other = SDL_CreateWindow("another program", 0, 0, 60, 60, SDL_WINDOW_SHOWN);
    ASSERT_NE(other, nullptr);
    auto focus = [&](SDL_Window* w) {
        SDL_RaiseWindow(w);
        SDL_SetWindowInputFocus(w);
    };
    focus(game);
    ASSERT_TRUE(until([&] { return !eng->inBackground(); }, 5.0));
    auto* timer = component<Timedown>();
    auto* pause = component<MatchPause>();
    EXPECT_FALSE(pause->isopen);

    // Away: the pause panel opens and holds the countdown.
    focus(other);
    ASSERT_TRUE(until([&] { return eng->inBackground(); }, 5.0)) << "the focus never left";
    gameStep();
    EXPECT_TRUE(pause->isopen);
    EXPECT_TRUE(find("Canvas/pauseview")->activeSelf());
    EXPECT_TRUE(eng->applicationPaused());
    const int left = timer->time;
    realSeconds(2.5);
    EXPECT_EQ(timer->time, left);

    // Back: the panel waits for the player; RESUME (Return on the ring) goes on.
    focus(game);
    ASSERT_TRUE(until([&] { return !eng->inBackground(); }, 5.0)) << "the focus never came back";
    realSeconds(0.5);
    EXPECT_TRUE(pause->isopen);
    EXPECT_EQ(timer->time, left);
    for (const char* k : {"Return", "Return"}) {  // the first shows the ring, the second presses
        engine::Input::get()->key(k, true);
        gameStep();
        engine::Input::get()->key(k, false);
        gameStep();
    }
    EXPECT_FALSE(pause->isopen);
    EXPECT_FALSE(eng->applicationPaused());
    realSeconds(2.5);
    EXPECT_LT(timer->time, left) << "the countdown goes on";
    SDL_DestroyWindow(other);
}

// With pause-when-away off the match plays on beside another window; minimising
// still pauses it (nothing is drawn then).
TEST_F(MatchWindowTest, WithPauseWhenAwayOffTheMatchGoesOnBesideAnotherWindow) {
    eng->settings().pauseOnFocusLoss = false;
    eng->settingsChanged();
    match();
    SDL_Window* game = SDL_GL_GetCurrentWindow();
    ASSERT_NE(game, nullptr);
    SDL_Window* other = SDL_CreateWindow("another program", 0, 0, 60, 60, SDL_WINDOW_SHOWN);
    ASSERT_NE(other, nullptr);
    SDL_RaiseWindow(other);
    SDL_SetWindowInputFocus(other);
    ASSERT_TRUE(until([&] { return SDL_GetKeyboardFocus() == other; }, 5.0))
        << "the focus never left";
    auto* timer = component<Timedown>();
    const int left = timer->time;
    realSeconds(2.5);
    EXPECT_FALSE(eng->inBackground());
    EXPECT_FALSE(component<MatchPause>()->isopen);
    EXPECT_LT(timer->time, left) << "the countdown goes on";
    SDL_DestroyWindow(other);
}

// The fullscreen setting moves the open window, and back to where and as large as
// it was.
TEST_F(MatchWindowTest, TheFullscreenSettingTakesEffectOnTheNextFrame) {
    frame();
    const engine::WindowPlace before = window->windowedPlace();
    SDL_Window* game = SDL_GL_GetCurrentWindow();
    SDL_Rect display{};
    ASSERT_EQ(SDL_GetDisplayBounds(SDL_GetWindowDisplayIndex(game), &display), 0);
    eng->settings().fullscreen = true;
    eng->settingsChanged();
    int w = 0, h = 0;
    ASSERT_TRUE(until(
        [&] {
            SDL_GetWindowSize(game, &w, &h);
            return w == display.w && h == display.h;
        },
        5.0))
        << w << "x" << h;
    EXPECT_EQ(window->windowedPlace(), before) << "what the settings remember stays the window's";
    eng->settings().fullscreen = false;
    eng->settingsChanged();
    ASSERT_TRUE(until(
        [&] {
            SDL_GetWindowSize(game, &w, &h);
            return w == before.width && h == before.height;
        },
        5.0))
        << w << "x" << h;
}

}  // namespace
