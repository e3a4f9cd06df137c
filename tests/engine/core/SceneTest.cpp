// Scenes and templates by name, background loads and their progress.

#include <gtest/gtest.h>

#include "Recorder.h"

using engine::Engine;
using engine::GameObject;
using engine::SceneBuilder;
using engine::SceneRegistry;

namespace {
// Counts how many times it was asked to prepare a scene, and on which thread.
class PreparingSubsystem : public engine::Subsystem {
public:
    const char* name() const override { return "preparing"; }
    // Called on the loading thread during a background load; the test reads the fields it sets
    // once the load is done.
    void prepareScene(SceneBuilder& scene) override {
        prepared = scene.sceneName();
        preparedOnMainThread = std::this_thread::get_id() == mainThread;
    }
    void installScene(SceneBuilder& scene) override { installed = scene.sceneName(); }
    // Taken when the object is built, which the test does on its own thread.
    std::thread::id mainThread = std::this_thread::get_id();
    std::string prepared, installed;
    // Starts true, so the test also fails if prepareScene is not called at all.
    bool preparedOnMainThread = true;
};
}  // namespace

TEST(SceneTest, BackgroundLoadPreparesOffTheMainThreadAndSwitchesOnAFixedFrame) {
    // The journal is shared by the whole process; lines left by an earlier test would spoil the
    // comparison at the end.
    journal().take();
    // The second run repeats the load in a new engine and has to take the same number of frames.
    for (int run = 0; run < 2; ++run) {
        Engine engine;  // deterministic by default
        // The engine owns the subsystem, so this pointer is good only inside the loop body.
        auto* prep = engine.addSubsystem(std::make_unique<PreparingSubsystem>());
        SceneRegistry::registerScene("scene_async", [](SceneBuilder& b) {
            for (int i = 0; i < 100; ++i) {
                b.create("box" + std::to_string(i));
                // Goes from 0.01 at the first box to 1.0 at the last.
                b.reportProgress(static_cast<float>(i + 1) / 100.0f);
            }
            addRecorder(b.create("Marker"), "M");
        });
        auto op = engine.loadSceneAsync("scene_async");
        ASSERT_TRUE(op);
        std::vector<float> progress;
        int frames = 0;
        // The limit of 100 makes a load that never finishes fail the test and not hang it.
        while (!op->isDone() && frames < 100) {
            engine.runFrame(kFrame);
            progress.push_back(op->progress());
            ++frames;
        }
        // The count is fixed and does not depend on how fast the loading thread was.
        EXPECT_EQ(frames, Engine::kDeterministicLoadFrames);
        EXPECT_EQ(prep->prepared, "scene_async");
        EXPECT_FALSE(prep->preparedOnMainThread);
        EXPECT_EQ(prep->installed, "scene_async");
        // Progress may stand still between frames but not go back.
        EXPECT_TRUE(std::is_sorted(progress.begin(), progress.end()));
        EXPECT_FLOAT_EQ(progress.back(), 1.0f);
        // The very first frame already has something to show on a progress bar.
        EXPECT_GT(progress.front(), 0.0f);
        EXPECT_NE(engine::find("Marker"), nullptr);
        EXPECT_EQ(engine.activeSceneName(), "scene_async");
    }
    // Each engine tears its world down when it goes.
    EXPECT_EQ(journal().take(),
              (std::vector<std::string>{"M.Awake", "M.OnEnable", "M.OnDisable", "M.OnDestroy",
                                        "M.Awake", "M.OnEnable", "M.OnDisable", "M.OnDestroy"}));
}

TEST(SceneTest, UnknownScenesAndTemplatesAreReportedNotFatal) {
    Engine engine;
    EXPECT_FALSE(engine.loadScene("no_such_scene"));
    EXPECT_FALSE(engine.loadSceneNow("no_such_scene"));
    // A null operation is how the caller learns that no load was started.
    EXPECT_EQ(engine.loadSceneAsync("no_such_scene"), nullptr);
    const engine::Template t = engine::loadTemplate("no_such_template");
    EXPECT_FALSE(t);
    // An empty template can be passed on unchecked: the result is null, not a crash.
    EXPECT_EQ(engine::instantiate(t, {0, 0, 0}), nullptr);
}

TEST(SceneTest, SceneBuildersGiveTheSameObjectsForTheSameSeed) {
    SceneRegistry::registerScene("scene_random", [](SceneBuilder& b) {
        for (int i = 0; i < 5; ++i) {
            GameObject* o = b.create("r");
            // Only x is drawn, so each object uses up one number and the five positions record the
            // sequence.
            o->transform().setLocalPosition({b.random().range(-10.0f, 10.0f), 0, 0});
        }
    });
    std::vector<float> first, second;
    // Each pass has its own engine with the default seed, so the builder's random numbers start
    // over.
    for (auto* out : {&first, &second}) {
        Engine engine;
        engine.loadSceneNow("scene_random");
        for (const auto& r : engine.world().roots())
            out->push_back(r->transform().position().x);
    }
    // Exact equality is meant: the same sequence gives the same floats, bit for bit.
    EXPECT_EQ(first, second);
}
