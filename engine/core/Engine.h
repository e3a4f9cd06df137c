#pragma once
// The engine: the world, the frame, time, the random generator, scenes and the
// subsystems (input, physics, navigation, rendering, audio) that plug into the frame.
//
// One engine is current at a time (the newest one made, or the one a CurrentEngine
// scope names); game code reaches it through the free functions at the bottom of this
// file. An engine runs its frames only while it is current, so that everything the
// frame calls reaches this engine and not another one in the same process.

#include <array>
#include <chrono>
#include <cstdint>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <thread>
#include <type_traits>
#include <vector>

#include "engine/core/Date.h"
#include "engine/core/DesktopSettings.h"
#include "engine/core/Random.h"
#include "engine/core/RunStorage.h"
#include "engine/core/Scenes.h"
#include "engine/core/World.h"

namespace engine {

struct TimeState {
    // Seconds of game time since the last frame (capped, then scaled); inside
    // FixedUpdate and physics it is the fixed step.
    float deltaTime = 0.0f;
    float unscaledDeltaTime = 0.0f;
    float fixedDeltaTime = 0.02f;
    // 0 stops fixed steps, physics and timed waits; per-frame calls go on.
    float timeScale = 1.0f;
    // A frame never counts for more than this much unscaled time.
    float maximumDeltaTime = 0.3333f;
    double time = 0.0;  // game time at the start of this frame (or fixed step)
    double unscaledTime = 0.0;
    double fixedTime = 0.0;  // game time of the last fixed step
    std::uint64_t frameCount = 0;
    bool inFixedStep = false;
    // The platform's clock: every frame's unscaled seconds and a count of frames,
    // held frames included (Engine::hold). The simulated platform services and the
    // window run on it; the game's own time, unscaled time and frame count above
    // stand still while the game is held.
    double realTime = 0.0;
    std::uint64_t realFrameCount = 0;
};

// A part of the engine that takes part in the frame. Every hook is optional.
class Subsystem {
public:
    virtual ~Subsystem() = default;
    virtual const char* name() const = 0;

    // Start of the frame, before Start calls: poll devices.
    virtual void beginFrame() {}
    // After each fixed step's FixedUpdate calls: step physics, report contacts.
    virtual void fixedStep(float /*step*/) {}
    // After all fixed steps of the frame (input latches are released here).
    virtual void afterFixedSteps(int /*stepsRun*/) {}
    // Before the frame's Update calls: move navigation agents.
    virtual void beforeUpdate(float /*deltaTime*/) {}
    // After the end-of-frame destroys and scene switches.
    virtual void endFrame() {}

    // A scene has been built but is not live. May run on a loader thread: touch only
    // the builder's objects and this subsystem's own staging data.
    virtual void prepareScene(SceneBuilder& /*scene*/) {}
    // On the main thread, after the old scene is gone and before the new one's
    // objects are woken: install what prepareScene made.
    virtual void installScene(SceneBuilder& /*scene*/) {}
    // On the main thread, before the current scene's objects are destroyed.
    virtual void sceneUnloading() {}
    // The app paused (true: the window lost the player, or the game is held) or came
    // back (false).
    virtual void applicationPaused(bool /*paused*/) {}
    // A frame while the game is held (Engine::hold): the only hook that runs then,
    // with the frame's unscaled seconds. What goes on behind a held game (the input
    // devices, the platform services and their full-screen ad) runs here.
    virtual void heldFrame(float /*realSeconds*/) {}
};

// The subsystem hooks the frame runs, in the order it runs them.
enum class FrameHook { BeginFrame, FixedStep, AfterFixedSteps, BeforeUpdate, EndFrame, HeldFrame };
inline constexpr int kFrameHookCount = 6;
// The hook's name as the profile shows it: "beginFrame", "fixedStep"...
const char* frameHookName(FrameHook hook);

// The milliseconds one subsystem spent in one hook during the last frame (all its
// fixed steps together): the profile row "fixedStep:physics".
struct HookTime {
    FrameHook hook = FrameHook::BeginFrame;
    const char* subsystem = "";  // the subsystem's name()
    double ms = 0;
};

// Milliseconds spent in each phase of the last frame, in the order the frame runs
// them. The engine times its own frame; the window adds the render and the present.
struct FrameProfile {
    double poll = 0;         // windowed: the window system's events (keys, pointer, pads)
    double input = 0;        // every subsystem's beginFrame hook (see `hooks`)
    double starts = 0;       // Start calls (before and after the fixed steps)
    double fixedUpdate = 0;  // FixedUpdate calls of every fixed step
    double physics = 0;      // every subsystem's fixedStep and afterFixedSteps hooks
    double navigation = 0;   // every subsystem's beforeUpdate hook
    double update = 0;
    double routines = 0;
    double lateUpdate = 0;
    double endOfFrame = 0;    // destroys, scene switches, background loads
    double ui = 0;            // every subsystem's endFrame hook
    double held = 0;          // a held frame's heldFrame hooks (all else is 0 then)
    double gui = 0;           // windowed: the immediate-mode GUI pass (OnGUI, inspector)
    double renderSubmit = 0;  // windowed: planning and issuing the frame's GL calls
    double present = 0;       // windowed: waiting for the rasteriser and the swap
    double total = 0;         // the whole frame, render and present included when windowed
    int fixedSteps = 0;
    int drawCalls = 0;  // windowed: the frame's draw calls and triangles
    std::int64_t triangles = 0;
    // One row for every (hook, subsystem) pair the frame runs: each subsystem's own
    // overrides, hooks in frame order, subsystems in the order they were added. The
    // rows are the same every frame (a held frame's other rows are 0), so they make
    // steady columns; the bucket fields above are their sums by hook.
    std::vector<HookTime> hooks;

    // The engine's own part of the frame (what runFrame did), without the window's.
    double simulation() const {
        return input + starts + fixedUpdate + physics + navigation + update + routines +
               lateUpdate + endOfFrame + ui + held;
    }
    // Adds another frame's engine part (its phases, fixed steps and rows; the window's
    // fields too): the window's displayed frame is the sum of the steps it ran.
    FrameProfile& operator+=(const FrameProfile& other);
    // The milliseconds of every hook of the subsystem with that name(); 0 when none.
    double subsystemMs(std::string_view subsystem) const;
    // The row named "hook:subsystem"; nullptr when the frame has no such row.
    const HookTime* row(std::string_view name) const;
};
// A row's name: "beginFrame:input".
std::string hookRowName(const HookTime& row);

class Engine {
public:
    struct Options {
        std::uint64_t seed = 0x5eed;
        // Headless runs: a background scene load finishes on a frame that does not
        // depend on thread timing.
        bool deterministic = true;
        // This run's data folder (created on first use): while the engine is current,
        // Storage reads and writes here. Empty: the folder the process named when the
        // engine was made (Storage::setDataDir with no engine running), else the
        // per-user folder of appName.
        std::filesystem::path dataDir{};
        // Names the per-user folder; empty: the process's name (Storage::setAppName).
        std::string appName{};
        // This run's local date (Clock::today, or set while the engine is current);
        // none: the machine's.
        std::optional<Date> today{};
    };

    Engine();
    explicit Engine(Options options);
    ~Engine();
    Engine(const Engine&) = delete;
    Engine& operator=(const Engine&) = delete;

    static Engine& current();
    static Engine* currentOrNull();

    World& world() { return m_world; }
    RoutineScheduler& routines() { return m_world.routines(); }
    Random& random() { return m_random; }
    TimeState& time() { return m_time; }
    const TimeState& time() const { return m_time; }
    const FrameProfile& profile() const { return m_profile; }
    // The window adds the render and present times of the frame it drew.
    FrameProfile& profile() { return m_profile; }
    // True while runFrame runs: nothing may load a scene now or start another frame.
    bool inFrame() const { return m_inFrame; }
    const Options& options() const { return m_options; }
    // The desktop settings this run plays with (DesktopSettings.h). Change a field,
    // then call settingsChanged() so cached readers notice.
    DesktopSettings& settings() { return m_settings; }
    const DesktopSettings& settings() const { return m_settings; }
    void settingsChanged() { ++m_settings.revision; }
    void setSeed(std::uint64_t seed);
    // This run's data folder, its lock, injected faults and date (RunStorage.h);
    // Storage and Clock reach it while this engine is current.
    RunStorage& storage() { return m_storage; }

    // Subsystems run in the order they were added. Each hook runs only on the
    // subsystems whose class overrides it (the others' would do nothing), and each of
    // those runs is a row of the profile.
    //
    // subsystem<T>() is the first subsystem, in order, that is a T. Every X::get()
    // calls it, several times a frame, so once a T has been added as a T that answer
    // is kept in T's own slot and the lookup is an index; a T never added as itself (a
    // base class, or none there) asks each subsystem in turn.
    template <typename T>
    T* addSubsystem(std::unique_ptr<T> subsystem) {
        T* raw = subsystem.get();
        m_subsystems.push_back(std::move(subsystem));
        const std::size_t slot = subsystemSlot<T>();
        if (slot >= m_slots.size()) m_slots.resize(slot + 1, nullptr);
        if (!m_slots[slot]) m_slots[slot] = firstOfClass<T>();
        addHookRows(*raw, hooksOverriddenBy<T>());
        return raw;
    }
    template <typename T>
    T* subsystem() const {
        const std::size_t slot = subsystemSlot<T>();
        if (slot < m_slots.size() && m_slots[slot]) return static_cast<T*>(m_slots[slot]);
        return firstOfClass<T>();
    }

    // Runs one frame of `unscaledSeconds` (headless: exactly 1/60).
    void runFrame(float unscaledSeconds);
    // Immediate-mode GUI pass; the renderer calls it between its GUI begin and end.
    void runGui();
    // The platform put the app in the background (true: the window lost focus or was
    // minimised) or brought it back (false).
    void setApplicationPaused(bool paused);
    bool inBackground() const { return m_inBackground; }
    // The game pausing itself (a pause panel), by a named pauser: it pauses the app as
    // the background does (sounds, OnApplicationPause) without holding the frames.
    void pauseApplication(std::string_view pauser, bool paused);

    // ---- holding the game ------------------------------------------------------------
    // As a phone's frame loop stops under a full-screen ad, a holder (named, so two
    // can overlap) stops the game's frames: a held frame runs only the subsystems'
    // heldFrame hooks (no Start, fixed step, physics, navigation, Update, timed
    // routine, LateUpdate or end of frame), and the game's time, unscaled time and
    // frame count stand still. A hold asked for or released inside a frame takes
    // effect at the start of the next one, so the frame that releases the last hold
    // is held and the one after it runs the game.
    //
    // The app is paused while it is in the background, held or paused by the game: on
    // each change every
    // subsystem hears it (sound pauses), then every shown component gets
    // OnApplicationPause. A hold's edges are raised at the start of the frame.
    void hold(std::string_view holder);
    void release(std::string_view holder);
    // Whether the frame now running (or the last one) is held.
    bool held() const { return m_held; }
    bool applicationPaused() const { return m_appPaused; }

    // ---- scenes --------------------------------------------------------------------
    // Switches at the end of this frame. False when no scene has that name.
    bool loadScene(std::string_view name);
    // Switches now (outside a frame): start-up and scripts.
    bool loadSceneNow(std::string_view name);
    // Prepares the scene on a loader thread; it switches in at the end of a later
    // frame. Returns nothing when no scene has that name.
    std::shared_ptr<AsyncOperation> loadSceneAsync(std::string_view name);
    const std::string& activeSceneName() const { return m_sceneName; }
    // Frames a deterministic background load takes from request to switch.
    static constexpr int kDeterministicLoadFrames = 30;

    GameObject* instantiate(const Template& tmpl, Vec3 position, Quat rotation,
                            GameObject* parent = nullptr);

    // Asks the runner to stop after this frame with this exit status (the demo match
    // ends itself this way).
    void requestQuit(int status = 0) {
        m_quitRequested = true;
        m_quitStatus = status;
    }
    bool quitRequested() const { return m_quitRequested; }
    int quitStatus() const { return m_quitStatus; }

private:
    struct AsyncLoad;

    void runFixedSteps();
    void endOfFrame();
    // Raises OnApplicationPause when (in background, held or paused) changed.
    void updateApplicationPaused();
    void switchTo(std::unique_ptr<SceneBuilder> built);
    std::unique_ptr<SceneBuilder> build(const std::string& name,
                                        std::function<void(float)> progress);
    void pumpAsyncLoad();
    // A bit for each FrameHook T declares (or inherits from a class between it and
    // Subsystem): `&T::beginFrame` names Subsystem's own empty hook only when nothing
    // on the way down overrides it. A plain Subsystem (the class not known) runs all.
    template <typename T>
    static unsigned hooksOverriddenBy() {
        if constexpr (std::is_same_v<T, Subsystem>) {
            return (1u << kFrameHookCount) - 1;
        } else {
            auto bit = [](bool overridden, FrameHook hook) {
                return overridden ? 1u << static_cast<int>(hook) : 0u;
            };
            using S = Subsystem;
            return bit(!std::is_same_v<decltype(&T::beginFrame), void (S::*)()>,
                       FrameHook::BeginFrame) |
                   bit(!std::is_same_v<decltype(&T::fixedStep), void (S::*)(float)>,
                       FrameHook::FixedStep) |
                   bit(!std::is_same_v<decltype(&T::afterFixedSteps), void (S::*)(int)>,
                       FrameHook::AfterFixedSteps) |
                   bit(!std::is_same_v<decltype(&T::beforeUpdate), void (S::*)(float)>,
                       FrameHook::BeforeUpdate) |
                   bit(!std::is_same_v<decltype(&T::endFrame), void (S::*)()>,
                       FrameHook::EndFrame) |
                   bit(!std::is_same_v<decltype(&T::heldFrame), void (S::*)(float)>,
                       FrameHook::HeldFrame);
        }
    }
    void addHookRows(Subsystem& subsystem, unsigned hooks);
    // A small index for each subsystem class, handed out the first time the class is
    // named; the same in every engine of the process.
    static std::size_t nextSubsystemSlot();
    template <typename T>
    static std::size_t subsystemSlot() {
        static const std::size_t slot = nextSubsystemSlot();
        return slot;
    }
    template <typename T>
    T* firstOfClass() const {
        for (const auto& s : m_subsystems)
            if (auto* t = dynamic_cast<T*>(s.get())) return t;
        return nullptr;
    }
    // Zeroes the profile for a new frame, keeping its rows (and their memory).
    void resetProfile();
    // Runs one hook on the subsystems that have it, in order, timing each into its
    // profile row; returns the milliseconds of them all.
    template <typename Call>
    double runHook(FrameHook hook, Call call);

    // A subsystem that has a hook, and the index of its row in the profile.
    struct HookRun {
        Subsystem* subsystem;
        std::size_t row;
    };

    Options m_options;
    DesktopSettings m_settings;
    // Declared before the world: saves made while the world goes still find it.
    RunStorage m_storage;
    TimeState m_time;
    Random m_random;
    World m_world;
    std::vector<std::unique_ptr<Subsystem>> m_subsystems;
    // By subsystemSlot<T>(): the first subsystem added as a T, or nullptr.
    std::vector<Subsystem*> m_slots;
    std::array<std::vector<HookRun>, kFrameHookCount> m_hookRuns;
    // The profile's rows with their names and no time: each frame starts from it.
    std::vector<HookTime> m_hookRows;
    FrameProfile m_profile;
    std::string m_sceneName;
    std::string m_pendingScene;
    std::unique_ptr<AsyncLoad> m_async;
    std::uint64_t m_templateCount = 0;
    // The engine that was current when this one was made: current again once this
    // one is gone.
    Engine* m_previous = nullptr;
    std::vector<std::string> m_holders;
    std::vector<std::string> m_pausers;
    bool m_held = false;
    bool m_inBackground = false;
    bool m_appPaused = false;
    bool m_quitRequested = false;
    bool m_inFrame = false;
    int m_quitStatus = 0;
};

// Makes `engine` the current one for the life of the scope (a test running two
// engines side by side), then puts back the one that was.
class CurrentEngine {
public:
    explicit CurrentEngine(Engine& engine);
    ~CurrentEngine();
    CurrentEngine(const CurrentEngine&) = delete;
    CurrentEngine& operator=(const CurrentEngine&) = delete;

private:
    Engine* m_before;
};

// ---- what game code calls ------------------------------------------------------------
inline TimeState& time() {
    return Engine::current().time();
}
inline Random& random() {
    return Engine::current().random();
}
inline World& world() {
    return Engine::current().world();
}

// Active objects by name or path ("Canvas/title"); includeHidden finds hidden ones too.
inline GameObject* find(std::string_view nameOrPath, bool includeHidden = false) {
    return world().find(nameOrPath, includeHidden);
}
inline GameObject* findWithTag(std::string_view tag) {
    return world().findWithTag(tag);
}
inline std::vector<GameObject*> findObjectsWithTag(std::string_view tag) {
    return world().findObjectsWithTag(tag);
}
inline GameObject* createObject(std::string name, GameObject* parent = nullptr) {
    return world().createObject(std::move(name), parent);
}
inline void destroy(GameObject* object, float delay = 0.0f) {
    world().destroy(object, delay);
}
inline void destroy(Component* component, float delay = 0.0f) {
    world().destroy(component, delay);
}
inline void dontDestroyOnLoad(GameObject* object) {
    world().markPersistent(object);
}
inline Template loadTemplate(std::string_view name) {
    return Template::load(name);
}
inline GameObject* instantiate(const Template& tmpl, Vec3 position, Quat rotation = kQuatIdentity,
                               GameObject* parent = nullptr) {
    return Engine::current().instantiate(tmpl, position, rotation, parent);
}
inline bool loadScene(std::string_view name) {
    return Engine::current().loadScene(name);
}
inline std::shared_ptr<AsyncOperation> loadSceneAsync(std::string_view name) {
    return Engine::current().loadSceneAsync(name);
}

}  // namespace engine
