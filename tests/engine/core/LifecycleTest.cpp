// The order in which the engine calls behaviours: what the game relies on.

#include <gtest/gtest.h>

#include "Recorder.h"

using engine::Engine;
using engine::GameObject;
using engine::SceneBuilder;
using engine::SceneRegistry;
using Lines = std::vector<std::string>;

// Each test gets a new fixture and so its own engine. The journal is shared between tests, so
// SetUp empties it after the engine member is built; take() returns the lines and clears them, and
// each check therefore sees only what happened since the last take().
class LifecycleTest : public ::testing::Test {
protected:
    void SetUp() override { journal().take(); }
    Engine engine;
};

TEST_F(LifecycleTest, SceneLoadWakesEveryObjectBeforeAnyStartAndStartsBeforeUpdate) {
    SceneRegistry::registerScene("lifecycle_a", [](SceneBuilder& b) {
        GameObject* a = b.create("A");
        addRecorder(a, "A1");
        addRecorder(a, "A2");
        addRecorder(b.create("A.child", a), "Ac");
        // Hidden before its recorder is added, so H must not appear in any list below.
        GameObject* hidden = b.create("Hidden");
        hidden->setActive(false);
        addRecorder(hidden, "H");
        // Only B records its per-frame calls; the other recorders show just their Awake, OnEnable
        // and Start lines.
        addRecorder(b.create("B"), "B")->recordFrames = true;
    });
    engine.loadSceneNow("lifecycle_a");
    EXPECT_EQ(journal().take(), (Lines{"A1.Awake", "A1.OnEnable", "A2.Awake", "A2.OnEnable",
                                       "Ac.Awake", "Ac.OnEnable", "B.Awake", "B.OnEnable"}));
    engine.runFrame(kFrame);
    // The first 1/60 s frame is shorter than a fixed step, so no FixedUpdate yet.
    EXPECT_EQ(journal().take(),
              (Lines{"A1.Start", "A2.Start", "Ac.Start", "B.Start", "B.Update", "B.LateUpdate"}));
    // Two frames make 2/60 = 0.033 s, which passes one fixed step of 0.02 s, so FixedUpdate comes
    // once, ahead of Update.
    engine.runFrame(kFrame);
    EXPECT_EQ(journal().take(), (Lines{"B.FixedUpdate", "B.Update", "B.LateUpdate"}));
}

TEST_F(LifecycleTest, HiddenObjectIsWokenTheFirstTimeItIsShown) {
    SceneRegistry::registerScene("lifecycle_hidden", [](SceneBuilder& b) {
        GameObject* hidden = b.create("Hidden");
        hidden->setActive(false);
        addRecorder(hidden, "H");
    });
    engine.loadSceneNow("lifecycle_hidden");
    engine.runFrame(kFrame);
    EXPECT_TRUE(journal().take().empty());
    // The second argument lets find return hidden objects; without it the result would be null
    // here. Awake and OnEnable run inside setActive, while Start waits for the next frame.
    engine::find("Hidden", true)->setActive(true);
    EXPECT_EQ(journal().take(), (Lines{"H.Awake", "H.OnEnable"}));
    engine.runFrame(kFrame);
    EXPECT_EQ(journal().take(), (Lines{"H.Start"}));
    // Hiding and showing again repeats only OnDisable and OnEnable: Awake runs once in an object's
    // life.
    engine::find("Hidden")->setActive(false);
    engine::find("Hidden", true)->setActive(true);
    EXPECT_EQ(journal().take(), (Lines{"H.OnDisable", "H.OnEnable"}));
}

// Instantiating during Update: created and shown inside the call, started next frame
// before its first Update.
class Spawner : public engine::Component {
public:
    // Update runs every frame; without this flag the second frame would spawn another T and add
    // its lines to the journal.
    bool done = false;
    void Update() override {
        if (done) return;
        done = true;
        journal().add("spawn.begin");
        engine::instantiate(engine::loadTemplate("lifecycle_tmpl"), {1, 2, 3});
        journal().add("spawn.end");
    }
};

TEST_F(LifecycleTest, InstantiatedTemplateIsCreatedInsideTheCallAndStartedBeforeItsFirstUpdate) {
    SceneRegistry::registerTemplate("lifecycle_tmpl", [](SceneBuilder& b) {
        GameObject* root = b.create("T");
        addRecorder(root, "T")->recordFrames = true;
        return root;
    });
    SceneRegistry::registerScene("lifecycle_spawn",
                                 [](SceneBuilder& b) { b.create("S")->addComponent<Spawner>(); });
    engine.loadSceneNow("lifecycle_spawn");
    engine.runFrame(kFrame);
    // T's Awake and OnEnable fall between the two spawn marks, so they ran before instantiate
    // returned.
    EXPECT_EQ(journal().take(), (Lines{"spawn.begin", "T.Awake", "T.OnEnable", "spawn.end"}))
        << "a component instantiated mid-frame joins the call lists after its Start";
    // Game time now reaches 0.033 s, so this frame holds one fixed step, and Start must come
    // before that as well as before Update.
    engine.runFrame(kFrame);
    EXPECT_EQ(journal().take(), (Lines{"T.Start", "T.FixedUpdate", "T.Update", "T.LateUpdate"}));
    EXPECT_EQ(engine::find("T")->transform().position(), engine::Vec3(1, 2, 3));
}

TEST_F(LifecycleTest, DisablingAComponentStopsItsCallsAndReEnablingDoesNotStartItAgain) {
    GameObject* o = engine::createObject("O");
    Recorder* r = addRecorder(o, "R");
    r->recordFrames = true;
    engine.runFrame(kFrame);
    journal().take();
    // The frame run while disabled leaves nothing between OnDisable and OnEnable. The third frame
    // brings game time to 0.05 s, which makes the second fixed step due, so FixedUpdate is
    // expected again, but no second Start.
    r->setEnabled(false);
    engine.runFrame(kFrame);
    r->setEnabled(true);
    engine.runFrame(kFrame);
    EXPECT_EQ(journal().take(),
              (Lines{"R.OnDisable", "R.OnEnable", "R.FixedUpdate", "R.Update", "R.LateUpdate"}));
}

TEST_F(LifecycleTest, ComponentDisabledBeforeItsStartStartsWhenEnabled) {
    GameObject* o = engine::createObject("O");
    Recorder* r = addRecorder(o, "R");
    // The object is shown, so adding the recorder has already run Awake and OnEnable; only Start
    // is still pending. The disabled frame must keep it pending, not drop it.
    r->setEnabled(false);
    engine.runFrame(kFrame);
    EXPECT_EQ(journal().take(), (Lines{"R.Awake", "R.OnEnable", "R.OnDisable"}));
    r->setEnabled(true);
    engine.runFrame(kFrame);
    EXPECT_EQ(journal().take(), (Lines{"R.OnEnable", "R.Start"}));
}

TEST_F(LifecycleTest, DestroyIsDeferredToTheEndOfTheFrameAndHandlesThenReadAsNone) {
    GameObject* o = engine::createObject("O");
    addRecorder(o, "R");
    GameObject* child = o->addChild("C");
    addRecorder(child, "C");
    engine.runFrame(kFrame);
    journal().take();
    engine::Handle<GameObject> handle(o), childHandle(child), none;
    EXPECT_TRUE(handle.refersTo(o));
    EXPECT_FALSE(handle.refersTo(child));
    EXPECT_FALSE(handle.refersTo(nullptr));
    // An empty handle refers to nullptr, just as one whose target has gone does further down.
    EXPECT_TRUE(none.refersTo(nullptr));
    engine::destroy(o);
    EXPECT_TRUE(handle) << "still there until the frame ends";
    engine.runFrame(kFrame);
    // Every OnDisable in the hierarchy comes before the first OnDestroy, and the parent comes
    // before its child in both rounds.
    EXPECT_EQ(journal().take(),
              (Lines{"R.OnDisable", "C.OnDisable", "R.OnDestroy", "C.OnDestroy"}));
    EXPECT_FALSE(handle);
    EXPECT_FALSE(childHandle);
    EXPECT_TRUE(handle.refersTo(nullptr)) << "as get() == nullptr";
    GameObject* next = engine::createObject("next");
    // Must hold even if the new object happens to get the old one's address.
    EXPECT_FALSE(handle.refersTo(next));
    EXPECT_EQ(engine::find("O", true), nullptr);
}

TEST_F(LifecycleTest, DelayedDestroyWaitsGameTime) {
    GameObject* o = engine::createObject("O");
    engine::Handle<GameObject> handle(o);
    engine::destroy(o, 0.5f);
    for (int i = 0; i < 29; ++i)
        engine.runFrame(kFrame);
    EXPECT_TRUE(handle) << "29 frames are less than 0.5 s";
    // 29 frames make 0.483 s and 31 make 0.517 s. The 30th lands on 0.5 s itself, where rounding
    // could go either way, so the check waits one frame more.
    engine.runFrame(kFrame);
    engine.runFrame(kFrame);
    EXPECT_FALSE(handle);
}

TEST_F(LifecycleTest, HiddenObjectNeverWokenGetsNoOnDestroy) {
    GameObject* o = engine::createObject("O");
    // Hiding comes before the recorder is added, so the component never wakes; destroying it then
    // gives neither OnDisable nor OnDestroy.
    o->setActive(false);
    addRecorder(o, "R");
    engine::destroy(o);
    engine.runFrame(kFrame);
    EXPECT_TRUE(journal().take().empty());
}

// A survivor marks itself in Awake; a second copy made by loading the scene again
// removes itself at once.
class Survivor : public engine::Component {
public:
    // Static, so it outlives any one engine; as a handle it reads as none once its survivor is
    // gone.
    static inline engine::Handle<Survivor> instance;
    void Awake() override {
        if (instance) {
            // Destruction waits for the end of the frame, so this call returns normally. The
            // return below keeps the duplicate from taking over instance or being marked
            // persistent.
            engine::destroy(&gameObject());
            return;
        }
        instance = this;
        engine::dontDestroyOnLoad(&gameObject());
        journal().add("survivor.kept");
    }
};

TEST_F(LifecycleTest, PersistentObjectSurvivesSceneSwitchAndDuplicatesRemoveThemselves) {
    Survivor::instance = nullptr;
    SceneRegistry::registerScene("lifecycle_first", [](SceneBuilder& b) {
        b.create("Manager")->addComponent<Survivor>();
        addRecorder(b.create("Level1"), "L1");
    });
    SceneRegistry::registerScene("lifecycle_second",
                                 [](SceneBuilder& b) { addRecorder(b.create("Level2"), "L2"); });
    engine.loadSceneNow("lifecycle_first");
    engine.runFrame(kFrame);
    // Only asks for the switch, which comes at the end of the next frame; loadSceneNow switches
    // inside the call.
    ASSERT_TRUE(engine.loadScene("lifecycle_second"));
    engine.runFrame(kFrame);  // the switch happens at the end of this frame
    EXPECT_NE(engine::find("Manager"), nullptr);
    EXPECT_EQ(engine::find("Level1", true), nullptr);
    EXPECT_NE(engine::find("Level2"), nullptr);
    // Gives L2 its Start before the next load removes it.
    engine.runFrame(kFrame);
    engine.loadSceneNow("lifecycle_first");
    // The second Manager woke during the load and asked to be destroyed, but it is still counted
    // until this frame ends.
    engine.runFrame(kFrame);
    int managers = 0;
    engine::world().forEachObject([&](GameObject& g) { managers += g.name() == "Manager"; });
    EXPECT_EQ(managers, 1);
    // "survivor.kept" appears once although the first scene was loaded twice, and the Level1 made
    // by the second load goes through Awake, OnEnable and Start anew.
    EXPECT_EQ(journal().take(),
              (Lines{"survivor.kept", "L1.Awake", "L1.OnEnable", "L1.Start", "L1.OnDisable",
                     "L1.OnDestroy", "L2.Awake", "L2.OnEnable", "L2.Start", "L2.OnDisable",
                     "L2.OnDestroy", "L1.Awake", "L1.OnEnable", "L1.Start"}));
    Survivor::instance = nullptr;
}

TEST_F(LifecycleTest, ComponentsAreFoundByTypeAndByNameAndPathsFindHiddenObjects) {
    SceneRegistry::registerScene("lifecycle_paths", [](SceneBuilder& b) {
        GameObject* canvas = b.create("Canvas");
        GameObject* txt = b.create("txt", canvas);
        txt->setActive(false);
        addRecorder(txt, "txt");
        b.create("player")->setTag("Player");
    });
    engine.loadSceneNow("lifecycle_paths");
    EXPECT_EQ(engine::find("Canvas/txt"), nullptr) << "hidden objects are not found by default";
    GameObject* txt = engine::find("Canvas/txt", true);
    ASSERT_NE(txt, nullptr);
    EXPECT_EQ(txt->path(), "Canvas/txt");
    EXPECT_NE(txt->getComponent("Recorder"), nullptr);
    EXPECT_NE(engine::find("Canvas", true)->getComponentInChildren<Recorder>(true), nullptr);
    // Canvas itself is shown, but its only Recorder sits on the hidden txt, so the search that
    // leaves out hidden objects finds nothing.
    EXPECT_EQ(engine::find("Canvas", true)->getComponentInChildren<Recorder>(false), nullptr);
    EXPECT_EQ(engine::findWithTag("Player")->name(), "player");

    // A list kept by the caller is filled anew, hidden ones only when asked for.
    GameObject* canvas = engine::find("Canvas", true);
    // Starts with three null entries so that leftovers would show: the first call must leave
    // exactly one pointer, the second none.
    std::vector<Recorder*> kept{nullptr, nullptr, nullptr};
    canvas->getComponentsInChildren(kept, true);
    EXPECT_EQ(kept, canvas->getComponentsInChildren<Recorder>(true));
    ASSERT_EQ(kept.size(), 1u);
    canvas->getComponentsInChildren(kept, false);
    EXPECT_TRUE(kept.empty());
}
