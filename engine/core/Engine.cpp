#include "engine/core/Engine.h"

#include <algorithm>
#include <atomic>
#include <condition_variable>
#include <mutex>

#include "engine/core/Log.h"

namespace engine {
namespace {

Engine* g_current = nullptr;

using Clock = std::chrono::steady_clock;
double msSince(Clock::time_point start) {
    return std::chrono::duration<double, std::milli>(Clock::now() - start).count();
}

std::uint64_t hashName(std::string_view s) {
    std::uint64_t h = 1469598103934665603ULL;  // FNV-1a
    for (char c : s)
        h = (h ^ static_cast<unsigned char>(c)) * 1099511628211ULL;
    return h;
}

}  // namespace

// A scene being prepared on a loader thread.
struct Engine::AsyncLoad {
    std::shared_ptr<AsyncOperation> op;
    std::unique_ptr<SceneBuilder> built;
    std::thread worker;
    std::uint64_t requestFrame = 0;
    std::mutex mutex;
    std::condition_variable changed;
    float workerProgress = 0.0f;  // guarded by mutex
    bool workerDone = false;      // guarded by mutex

    void report(float p) {
        {
            std::lock_guard lock(mutex);
            workerProgress = std::max(workerProgress, p);
        }
        changed.notify_all();
    }
    // Blocks until the worker has got at least this far (or finished).
    float waitFor(float atLeast) {
        std::unique_lock lock(mutex);
        changed.wait(lock, [&] { return workerDone || workerProgress >= atLeast; });
        return workerProgress;
    }
    float peek() {
        std::lock_guard lock(mutex);
        return workerDone ? 1.0f : workerProgress;
    }
    bool done() {
        std::lock_guard lock(mutex);
        return workerDone;
    }
};

Engine::Engine() : Engine(Options{}) {}

Engine::Engine(Options options)
    : m_options(options),
      m_storage(options.dataDir.empty() ? RunStorage::process().chosenDir : options.dataDir,
                options.appName.empty() ? RunStorage::process().appName : options.appName),
      m_random(options.seed) {
    m_storage.today = options.today;
    m_previous = g_current;
    g_current = this;
    Log::setMainThread();
}

Engine::~Engine() {
    if (m_async && m_async->worker.joinable()) m_async->worker.join();
    m_async.reset();
    // Components' OnDestroy may still reach the engine (and its subsystems) through
    // engine::current(), so the world goes first while everything else is here, and
    // this engine is current while it goes.
    Engine* const before = g_current;
    g_current = this;
    for (auto& s : m_subsystems)
        s->sceneUnloading();
    m_world.clear();
    m_subsystems.clear();
    // An engine made after this one and still alive now falls back to the one this
    // one fell back to.
    for (Engine* e = before; e != nullptr; e = e->m_previous) {
        if (e->m_previous == this) {
            e->m_previous = m_previous;
            break;
        }
    }
    g_current = before == this ? m_previous : before;
}

CurrentEngine::CurrentEngine(Engine& engine) : m_before(g_current) {
    g_current = &engine;
}

CurrentEngine::~CurrentEngine() {
    g_current = m_before;
}

Engine& Engine::current() {
    ENGINE_ASSERT(g_current != nullptr, "no engine is running");
    return *g_current;
}

Engine* Engine::currentOrNull() {
    return g_current;
}

void Engine::setSeed(std::uint64_t seed) {
    m_options.seed = seed;
    m_random.setSeed(seed);
}

const char* frameHookName(FrameHook hook) {
    switch (hook) {
        case FrameHook::BeginFrame:
            return "beginFrame";
        case FrameHook::FixedStep:
            return "fixedStep";
        case FrameHook::AfterFixedSteps:
            return "afterFixedSteps";
        case FrameHook::BeforeUpdate:
            return "beforeUpdate";
        case FrameHook::EndFrame:
            return "endFrame";
        case FrameHook::HeldFrame:
            return "heldFrame";
    }
    return "?";
}

std::string hookRowName(const HookTime& row) {
    std::string name = frameHookName(row.hook);
    name += ':';
    name += row.subsystem;
    return name;
}

FrameProfile& FrameProfile::operator+=(const FrameProfile& other) {
    poll += other.poll;
    input += other.input;
    starts += other.starts;
    fixedUpdate += other.fixedUpdate;
    physics += other.physics;
    navigation += other.navigation;
    update += other.update;
    routines += other.routines;
    lateUpdate += other.lateUpdate;
    endOfFrame += other.endOfFrame;
    ui += other.ui;
    held += other.held;
    gui += other.gui;
    renderSubmit += other.renderSubmit;
    present += other.present;
    total += other.total;
    fixedSteps += other.fixedSteps;
    drawCalls += other.drawCalls;
    triangles += other.triangles;
    if (hooks.empty())
        hooks = other.hooks;
    else
        for (std::size_t i = 0; i < hooks.size() && i < other.hooks.size(); ++i)
            hooks[i].ms += other.hooks[i].ms;
    return *this;
}

double FrameProfile::subsystemMs(std::string_view subsystem) const {
    double ms = 0;
    for (const HookTime& h : hooks)
        if (subsystem == h.subsystem) ms += h.ms;
    return ms;
}

const HookTime* FrameProfile::row(std::string_view name) const {
    for (const HookTime& h : hooks)
        if (hookRowName(h) == name) return &h;
    return nullptr;
}

std::size_t Engine::nextSubsystemSlot() {
    static std::atomic<std::size_t> next{0};
    return next++;
}

void Engine::addHookRows(Subsystem& subsystem, unsigned hooks) {
    for (int h = 0; h < kFrameHookCount; ++h)
        if (hooks & (1u << h)) m_hookRuns[h].push_back({&subsystem, 0});
    // Rows in frame order: by hook, then by the order the subsystems came in.
    m_hookRows.clear();
    for (int h = 0; h < kFrameHookCount; ++h)
        for (HookRun& run : m_hookRuns[h]) {
            run.row = m_hookRows.size();
            m_hookRows.push_back({static_cast<FrameHook>(h), run.subsystem->name(), 0.0});
        }
    m_profile.hooks = m_hookRows;
}

void Engine::resetProfile() {
    std::vector<HookTime> rows = std::move(m_profile.hooks);
    m_profile = FrameProfile{};
    rows.assign(m_hookRows.begin(), m_hookRows.end());
    m_profile.hooks = std::move(rows);
}

template <typename Call>
double Engine::runHook(FrameHook hook, Call call) {
    const auto start = Clock::now();
    auto last = start;
    for (const HookRun& run : m_hookRuns[static_cast<int>(hook)]) {
        call(*run.subsystem);
        const auto now = Clock::now();
        m_profile.hooks[run.row].ms +=
            std::chrono::duration<double, std::milli>(now - last).count();
        last = now;
    }
    return std::chrono::duration<double, std::milli>(last - start).count();
}

namespace {
// Times one phase of the frame.
template <typename Fn>
double timed(Fn fn) {
    const auto start = Clock::now();
    fn();
    return msSince(start);
}
}  // namespace

// One frame, top to bottom; each phase is timed into its field of m_profile, and each
// subsystem's run of a hook into that hook's row for it ("fixedStep:physics").
void Engine::runFrame(float unscaledSeconds) {
    ENGINE_ASSERT(!m_inFrame, "runFrame entered from inside a frame");
    ENGINE_ASSERT(g_current == this,
                  "runFrame on an engine that is not the current one (CurrentEngine)");
    m_inFrame = true;
    const auto frameStart = Clock::now();
    resetProfile();
    Log::flushPending();
    m_time.realTime += unscaledSeconds;
    ++m_time.realFrameCount;

    // Hold: one asked for or let go during the last frame begins or ends here; a held
    // frame runs only what goes on behind the game, and the game's clock stands still.
    const bool held = !m_holders.empty();
    if (held != m_held) {
        m_held = held;
        updateApplicationPaused();
    }
    if (m_held) {
        m_profile.held =
            runHook(FrameHook::HeldFrame, [&](Subsystem& s) { s.heldFrame(unscaledSeconds); });
        m_profile.total = msSince(frameStart);
        m_inFrame = false;
        return;
    }

    // Time: the frame counts for at most maximumDeltaTime, then the time scale applies.
    m_time.unscaledDeltaTime = unscaledSeconds;
    m_time.deltaTime = std::min(unscaledSeconds, m_time.maximumDeltaTime) * m_time.timeScale;
    m_time.unscaledTime += unscaledSeconds;
    m_time.time += m_time.deltaTime;
    ++m_time.frameCount;
    m_world.setFrameClock(m_time.frameCount, m_time.time);

    // Start of frame: input devices, the platform services, the UI's pointer routing.
    m_profile.input = runHook(FrameHook::BeginFrame, [](Subsystem& s) { s.beginFrame(); });

    // Start calls of everything shown since the last frame.
    m_profile.starts = timed([&] { m_world.runStarts(); });

    // Fixed steps: FixedUpdate, then physics and contacts, as often as game time asks.
    runFixedSteps();

    // Start calls of objects made during the fixed steps, so they too start before Update.
    m_profile.starts += timed([&] { m_world.runStarts(); });

    // Navigation agents move, and the platform services deliver their callbacks, before
    // the game looks at them in Update.
    m_profile.navigation =
        runHook(FrameHook::BeforeUpdate, [&](Subsystem& s) { s.beforeUpdate(m_time.deltaTime); });

    m_profile.update = timed([&] { m_world.dispatch(Component::kUpdate); });

    // Timed routines that are due.
    m_profile.routines = timed(
        [&] { m_world.routines().resumeDue(m_time.frameCount, m_time.time, m_time.unscaledTime); });

    // LateUpdate (cameras follow what moved this frame).
    m_profile.lateUpdate = timed([&] { m_world.dispatch(Component::kLateUpdate); });

    // End of frame: queued destroys, scene switches, background loads.
    m_profile.endOfFrame = timed([&] { endOfFrame(); });
    // Subsystems close the frame: the UI's layout and draw list, sound sync.
    m_profile.ui = runHook(FrameHook::EndFrame, [](Subsystem& s) { s.endFrame(); });
    m_profile.total = msSince(frameStart);
    m_inFrame = false;
}

void Engine::runFixedSteps() {
    const float step = m_time.fixedDeltaTime;
    if (step <= 0.0f) return;
    const double frameTime = m_time.time;
    const float frameDelta = m_time.deltaTime;
    // A step is due whenever a whole step of game time has passed since the last one.
    // The small tolerance keeps 1/60 s frames from drifting through float rounding.
    while (m_time.fixedTime + step <= frameTime + 1e-7) {
        m_time.fixedTime += step;
        m_time.time = m_time.fixedTime;
        m_time.deltaTime = step;
        m_time.inFixedStep = true;
        m_world.setFrameClock(m_time.frameCount, m_time.time);

        m_profile.fixedUpdate += timed([&] { m_world.dispatch(Component::kFixedUpdate); });
        m_profile.physics +=
            runHook(FrameHook::FixedStep, [step](Subsystem& s) { s.fixedStep(step); });
        ++m_profile.fixedSteps;
    }
    m_time.inFixedStep = false;
    m_time.time = frameTime;
    m_time.deltaTime = frameDelta;
    m_world.setFrameClock(m_time.frameCount, m_time.time);
    const int steps = m_profile.fixedSteps;
    m_profile.physics +=
        runHook(FrameHook::AfterFixedSteps, [steps](Subsystem& s) { s.afterFixedSteps(steps); });
}

void Engine::runGui() {
    m_world.dispatch(Component::kOnGUI);
}

void Engine::setApplicationPaused(bool paused) {
    m_inBackground = paused;
    updateApplicationPaused();
}

void Engine::updateApplicationPaused() {
    const bool paused = m_inBackground || m_held || !m_pausers.empty();
    if (paused == m_appPaused) return;
    m_appPaused = paused;
    for (auto& s : m_subsystems)
        s->applicationPaused(paused);
    m_world.broadcastApplicationPause(paused);
}

namespace {
void setNamed(std::vector<std::string>& names, std::string_view name, bool on) {
    const bool there = std::find(names.begin(), names.end(), name) != names.end();
    if (on && !there) names.emplace_back(name);
    if (!on) std::erase(names, name);
}
}  // namespace

void Engine::pauseApplication(std::string_view pauser, bool paused) {
    setNamed(m_pausers, pauser, paused);
    updateApplicationPaused();
}

void Engine::hold(std::string_view holder) {
    setNamed(m_holders, holder, true);
}

void Engine::release(std::string_view holder) {
    setNamed(m_holders, holder, false);
}

void Engine::endOfFrame() {
    m_world.processDestroys(m_time.time);
    if (!m_pendingScene.empty()) {
        const std::string name = std::move(m_pendingScene);
        m_pendingScene.clear();
        if (auto built = build(name, {})) switchTo(std::move(built));
    }
    pumpAsyncLoad();
    m_world.compactCallLists();
}

// ---- scenes ----------------------------------------------------------------------------

std::unique_ptr<SceneBuilder> Engine::build(const std::string& name,
                                            std::function<void(float)> progress) {
    const SceneBuildFn* fn = SceneRegistry::findScene(name);
    if (!fn) return nullptr;
    // Builders draw from their own generator, seeded from the run's seed and the scene,
    // so a scene comes out the same whichever thread builds it.
    auto builder = std::make_unique<SceneBuilder>(name, m_options.seed ^ hashName(name));
    const float subsystemShare = m_subsystems.empty() ? 0.0f : 0.3f;
    if (progress)
        builder->setProgressSink([&, progress](float f) { progress(f * (1.0f - subsystemShare)); });
    (*fn)(*builder);
    builder->setProgressSink({});
    if (progress) progress(1.0f - subsystemShare);
    for (std::size_t i = 0; i < m_subsystems.size(); ++i) {
        m_subsystems[i]->prepareScene(*builder);
        if (progress)
            progress(1.0f - subsystemShare +
                     subsystemShare * static_cast<float>(i + 1) /
                         static_cast<float>(m_subsystems.size()));
    }
    return builder;
}

void Engine::switchTo(std::unique_ptr<SceneBuilder> built) {
    for (auto& s : m_subsystems)
        s->sceneUnloading();
    m_world.unloadScene();
    // A destroy queued for an object of the old scene no longer has a target.
    m_world.processDestroys(m_time.time);
    m_sceneName = built->sceneName();
    for (auto& s : m_subsystems)
        s->installScene(*built);
    logInfo("scene", "switched to \"{}\"", m_sceneName);
    m_world.adopt(std::move(built->roots()));
}

bool Engine::loadScene(std::string_view name) {
    if (!SceneRegistry::findScene(name)) {
        logError("scene", "no scene named \"{}\"", name);
        return false;
    }
    m_pendingScene = std::string(name);
    return true;
}

bool Engine::loadSceneNow(std::string_view name) {
    // Inside a frame the scene would change under the phase that is running: loadScene
    // switches at the end of the frame instead.
    ENGINE_ASSERT(!m_inFrame, "loadSceneNow called from inside a frame; use loadScene");
    auto built = build(std::string(name), {});
    if (!built) {
        logError("scene", "no scene named \"{}\"", name);
        return false;
    }
    switchTo(std::move(built));
    Log::flushPending();
    return true;
}

std::shared_ptr<AsyncOperation> Engine::loadSceneAsync(std::string_view name) {
    if (!SceneRegistry::findScene(name)) {
        logError("scene", "no scene named \"{}\"", name);
        return nullptr;
    }
    if (m_async) {
        logWarning("scene", "a background load of \"{}\" is running; \"{}\" waits for it",
                   m_async->op->sceneName(), name);
        if (m_async->worker.joinable()) m_async->worker.join();
        m_async.reset();
    }
    auto load = std::make_unique<AsyncLoad>();
    load->op = std::make_shared<AsyncOperation>();
    load->op->m_sceneName = std::string(name);
    load->requestFrame = m_time.frameCount;
    AsyncLoad* raw = load.get();
    const std::string sceneName(name);
    load->worker = std::thread([this, raw, sceneName] {
        Transform::buildAsideOnThisThread();  // the frame thread stamps them when adopted
        auto built = build(sceneName, [raw](float p) { raw->report(p); });
        {
            std::lock_guard lock(raw->mutex);
            raw->built = std::move(built);
            raw->workerDone = true;
            raw->workerProgress = 1.0f;
        }
        raw->changed.notify_all();
    });
    m_async = std::move(load);
    return m_async->op;
}

void Engine::pumpAsyncLoad() {
    if (!m_async) return;
    AsyncLoad& load = *m_async;
    AsyncOperation& op = *load.op;
    bool ready;
    if (m_options.deterministic) {
        // Progress advances one step a frame and never runs ahead of the real work;
        // the switch happens exactly kDeterministicLoadFrames after the request.
        const auto frames = static_cast<float>(m_time.frameCount - load.requestFrame);
        const float gate = std::min(1.0f, frames / static_cast<float>(kDeterministicLoadFrames));
        load.waitFor(gate);
        op.m_progress = std::min(
            gate, 0.9f + 0.1f * static_cast<float>(op.allowSceneActivation && gate >= 1.0f));
        ready = gate >= 1.0f;
        if (ready) load.waitFor(1.0f);
    } else {
        op.m_progress = std::min(load.peek(), 0.9f);
        ready = load.done();
    }
    if (!ready || !op.allowSceneActivation) return;
    load.worker.join();
    Log::flushPending();
    if (load.built) switchTo(std::move(load.built));
    op.m_progress = 1.0f;
    op.m_done = true;
    m_async.reset();
}

GameObject* Engine::instantiate(const Template& tmpl, Vec3 position, Quat rotation,
                                GameObject* parent) {
    if (!tmpl) {
        logWarning("scene", "instantiate of a missing template \"{}\"", tmpl.name());
        return nullptr;
    }
    SceneBuilder builder(tmpl.name(), m_options.seed ^ hashName(tmpl.name()) ^ ++m_templateCount);
    GameObject* root = (*tmpl.build())(builder);
    if (!root) return nullptr;
    std::unique_ptr<GameObject> owned;
    for (auto& r : builder.roots())
        if (r.get() == root) owned = std::move(r);
    ENGINE_ASSERT(owned != nullptr, "a template must return one of its builder's roots");
    if (parent) {
        // Local pose relative to the new parent, as the commercial engines do.
        owned->transform().setLocalPosition(
            Vec3(glm::inverse(parent->transform().localToWorldMatrix()) * Vec4(position, 1.0f)));
        owned->transform().setLocalRotation(glm::inverse(parent->transform().rotation()) *
                                            rotation);
    } else {
        owned->transform().setLocalPosition(position);
        owned->transform().setLocalRotation(rotation);
    }
    return m_world.adopt(std::move(owned), parent);
}

// ---- handles in reflection -------------------------------------------------------------

namespace detail {
Json objectPathJson(const GameObject* object) {
    return object ? Json(object->path()) : Json(nullptr);
}
GameObject* objectFromPathJson(const Json& j, bool& ok) {
    ok = false;
    if (j.is_null()) {
        ok = true;
        return nullptr;
    }
    if (!j.is_string() || !Engine::currentOrNull()) return nullptr;
    GameObject* o = Engine::current().world().find(j.get<std::string>(), true);
    ok = o != nullptr;
    return o;
}
}  // namespace detail

}  // namespace engine
