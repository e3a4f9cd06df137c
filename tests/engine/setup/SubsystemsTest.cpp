// The engine's wiring: a run gets every subsystem, a test exactly the set it names,
// and only the windowed face gets a renderer that draws the UI over the scene.

#include "engine/setup/Subsystems.h"

#include <gtest/gtest.h>

#include "engine/audio/AudioSystem.h"
#include "engine/input/Input.h"
#include "engine/nav/Navigation.h"
#include "engine/physics/Physics.h"
#include "engine/render/Renderer.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UiSystem.h"
#include "tests/support/Frames.h"

using namespace engine;

TEST(Subsystems, AHeadlessEngineGetsExactlyTheSetItNames) {
    struct Case {
        const char* what;
        SubsystemSet set;
    };
    for (const Case& c : {Case{"everything", {}}, Case{"no navigation", {.navigation = false}},
                          Case{"no input, no UI", {.input = false, .ui = false}},
                          Case{"nothing", {false, false, false, false, false}}}) {
        SCOPED_TRACE(c.what);
        Engine engine;
        const Subsystems got = installHeadless(engine, c.set);
        EXPECT_EQ(got.input != nullptr, c.set.input);
        EXPECT_EQ(got.physics != nullptr, c.set.physics);
        EXPECT_EQ(got.navigation != nullptr, c.set.navigation);
        EXPECT_EQ(got.ui != nullptr, c.set.ui);
        EXPECT_EQ(got.audio != nullptr, c.set.audio);
        // What was returned is what the engine holds, and nothing else was added.
        EXPECT_EQ(got.input, engine.subsystem<Input>());
        EXPECT_EQ(got.physics, engine.subsystem<Physics>());
        EXPECT_EQ(got.navigation, engine.subsystem<Navigation>());
        EXPECT_EQ(got.ui, engine.subsystem<ui::UiSystem>());
        EXPECT_EQ(got.audio, engine.subsystem<AudioSystem>());
        EXPECT_EQ(engine.subsystem<Renderer>(), nullptr);
        if (got.audio) {
            EXPECT_EQ(got.audio->backend(), AudioBackend::Null);
        }
    }
}

// Headless runs build no draw list; the windowed face's renderer is handed the
// UI's list, rebuilt at the end of every frame.
TEST(Subsystems, OnlyTheWindowedFaceDrawsTheUiOverTheScene) {
    for (const bool windowed : {false, true}) {
        SCOPED_TRACE(windowed ? "windowed" : "headless");
        Engine engine;
        const Subsystems got = windowed ? installWindowed(engine) : installHeadless(engine);
        GameObject* canvas = engine.world().createObject("Canvas");
        canvas->addComponent<ui::RectTransform>()->stretchToParent();
        canvas->addComponent<ui::Canvas>();
        GameObject* panel = engine.world().createObject("panel", canvas);
        panel->addComponent<ui::RectTransform>()->stretchToParent();
        panel->addComponent<ui::Image>();
        testsupport::frames(engine, 1);

        ASSERT_NE(got.ui, nullptr);
        EXPECT_EQ(got.ui->drawList().commands.empty(), !windowed);
        ASSERT_EQ(got.renderer != nullptr, windowed);
        if (windowed) {
            got.renderer->render({540.0f, 960.0f});  // no backend: plans only
            EXPECT_EQ(got.renderer->plan().overlay, &got.ui->drawList());
        }
    }
}
