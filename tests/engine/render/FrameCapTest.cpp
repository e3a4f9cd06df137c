// The window's frame-rate cap: where vsync does not pace the frames (Xvfb with a
// software renderer never waits for a swap) it caps itself at the display's refresh
// rate; --fps-cap's number wins either way, and 0 takes the cap away.

#include <gtest/gtest.h>

#include "engine/input/Input.h"
#include "engine/render/GameWindow.h"

namespace {

using engine::GameWindow;

// A tiny window with nothing to draw: its frames come as fast as the swap lets them.
std::unique_ptr<GameWindow> openTiny(engine::Engine& engine, int fpsCap, std::string& error) {
    GameWindow::Options options;
    options.width = 60;
    options.height = 100;
    options.fpsCap = fpsCap;
    return GameWindow::open(engine, options, error);
}

TEST(FrameCapTest, WithoutVsyncTheWindowCapsItselfAtTheDisplaysRefreshRate) {
    struct Case {
        int option;
        int expected;  // kDisplayRate: the display's rate
    };
    for (const Case c :
         {Case{GameWindow::kDisplayRate, GameWindow::kDisplayRate}, Case{30, 30}, Case{0, 0}}) {
        engine::Engine engine;
        engine::Input::install(engine);
        std::string error;
        auto window = openTiny(engine, c.option, error);
        if (!window) GTEST_SKIP() << "no display: " << error;
        EXPECT_GT(window->displayRefreshRate(), 0);
        // The window finds out within a few windows of frames that nothing waits.
        const int frames = c.option == GameWindow::kDisplayRate ? 180 : 10;
        for (int i = 0; i < frames && window->fpsCap() != window->displayRefreshRate(); ++i)
            ASSERT_TRUE(window->step(1.0f / 60.0f));
        const int expected =
            c.expected == GameWindow::kDisplayRate ? window->displayRefreshRate() : c.expected;
        EXPECT_EQ(window->fpsCap(), expected) << "--fps-cap " << c.option;
    }
}

}  // namespace
