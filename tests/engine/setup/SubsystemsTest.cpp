// The engine's wiring: a run gets every subsystem, a test exactly the set it names,
// and only the windowed face gets a renderer that draws the UI over the scene.

#include "engine/setup/Subsystems.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "engine/audio/AudioSystem.h"
#include "engine/input/Input.h"
#include "engine/nav/NavBox.h"
#include "engine/nav/Navigation.h"
#include "engine/physics/BoxCollider.h"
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

// The profile of a real run names each subsystem's hooks by the subsystem, so the SDK's
// callbacks before Update are not navigation's and the UI's start of frame not input's.
TEST(Subsystems, TheProfileHasARowForEachSubsystemsOwnHooks) {
    Engine engine;
    installHeadless(engine);
    testsupport::frames(engine, 1);
    std::vector<std::string> rows;
    for (const HookTime& h : engine.profile().hooks)
        rows.push_back(hookRowName(h));
    for (const char* row : {"beginFrame:input", "beginFrame:sdk", "beginFrame:ui",
                            "beginFrame:audio", "fixedStep:physics", "afterFixedSteps:input",
                            "beforeUpdate:sdk", "beforeUpdate:navigation", "endFrame:ui",
                            "endFrame:audio", "heldFrame:input", "heldFrame:sdk"})
        EXPECT_NE(std::find(rows.begin(), rows.end(), row), rows.end()) << row;
    EXPECT_EQ(std::find(rows.begin(), rows.end(), "fixedStep:navigation"), rows.end());
    // Hooks in frame order: the first fixed-step row comes after the last beginFrame row.
    const auto firstFixed = std::find(rows.begin(), rows.end(), "fixedStep:physics");
    EXPECT_TRUE(std::none_of(firstFixed, rows.end(),
                             [](const std::string& r) { return r.starts_with("beginFrame:"); }));
}

// The debug view's wiring: while it is on, each drawn frame gets what physics and
// navigation emit; while it is off, nobody is asked to emit anything.
TEST(Subsystems, TheDebugViewAsksPhysicsAndNavigationOnlyWhileItIsOn) {
    Engine engine;
    const Subsystems got = installWindowed(engine);
    ASSERT_NE(got.renderer, nullptr);
    GameObject* ground = engine.world().createObject("ground");
    ground->transform().setPosition({0, -0.5f, 0});
    ground->addComponent<NavGroundBox>()->size = {20, 1, 20};
    ground->addComponent<BoxCollider>()->size = {20, 1, 20};
    ASSERT_TRUE(got.navigation->buildFromWorld().ok);
    testsupport::frames(engine, 2);

    got.renderer->render({540.0f, 960.0f});
    EXPECT_FALSE(got.renderer->debugDrawOn()) << "off until asked";
    EXPECT_TRUE(got.renderer->debugLines().lines().empty());

    got.renderer->setDebugDrawOn(true);
    got.renderer->render({540.0f, 960.0f});
    const DebugLines& lines = got.renderer->debugLines();
    EXPECT_EQ(lines.inColour(DebugDraw::kCollider).size(), 12u);
    EXPECT_GT(lines.inColour(DebugDraw::kWalkable).size(), 3u);

    // Off again: the last frame's lines go, and the source is not called at all.
    int asked = 0;
    got.renderer->setDebugDrawSource([&](DebugDraw&) { ++asked; });
    got.renderer->setDebugDrawOn(false);
    got.renderer->render({540.0f, 960.0f});
    EXPECT_TRUE(got.renderer->debugLines().lines().empty());
    EXPECT_EQ(asked, 0);
    got.renderer->setDebugDrawOn(true);
    got.renderer->render({540.0f, 960.0f});
    EXPECT_EQ(asked, 1);
}

namespace {
struct Tracker : Subsystem {
    const char* name() const override { return "tracker"; }
};
struct GpsTracker : Tracker {
    const char* name() const override { return "gps"; }
};
}  // namespace

// subsystem<T>() is the first subsystem, in the order they were added, that is a T,
// whatever class it was added as; each engine answers for its own.
TEST(Subsystems, ALookupFindsTheFirstOfItsClassInOrder) {
    Engine derivedFirst;
    auto* gps = derivedFirst.addSubsystem(std::make_unique<GpsTracker>());
    derivedFirst.addSubsystem(std::make_unique<Tracker>());
    EXPECT_EQ(derivedFirst.subsystem<Tracker>(), gps);
    EXPECT_EQ(derivedFirst.subsystem<GpsTracker>(), gps);

    Engine baseFirst;
    auto* plain = baseFirst.addSubsystem(std::make_unique<Tracker>());
    auto* later = baseFirst.addSubsystem(std::make_unique<GpsTracker>());
    baseFirst.addSubsystem(std::make_unique<GpsTracker>());
    EXPECT_EQ(baseFirst.subsystem<Tracker>(), plain);
    EXPECT_EQ(baseFirst.subsystem<GpsTracker>(), later);

    // Added under its base class only, and not added at all.
    Engine asBase;
    std::unique_ptr<Subsystem> hidden = std::make_unique<GpsTracker>();
    Subsystem* raw = hidden.get();
    asBase.addSubsystem(std::move(hidden));
    EXPECT_EQ(asBase.subsystem<GpsTracker>(), raw);
    EXPECT_EQ(asBase.subsystem<Physics>(), nullptr);
    Engine none;
    EXPECT_EQ(none.subsystem<Tracker>(), nullptr);
    EXPECT_EQ(none.subsystem<GpsTracker>(), nullptr);
}
