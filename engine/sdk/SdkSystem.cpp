#include "engine/sdk/SdkSystem.h"

#include <algorithm>
#include <vector>

#include "engine/core/Log.h"
#include "engine/sdk/AdScreen.h"

namespace engine {

SdkSystem::SdkSystem(Engine& engine, Options options)
    : m_engine(engine), m_options(std::move(options)), m_knobs(m_options.knobs) {}

SdkSystem* SdkSystem::install(Engine& engine, Options options) {
    return engine.addSubsystem(std::make_unique<SdkSystem>(engine, std::move(options)));
}

SdkSystem* SdkSystem::get() {
    Engine* e = Engine::currentOrNull();
    return e ? e->subsystem<SdkSystem>() : nullptr;
}

SdkSystem& SdkSystem::current() {
    SdkSystem* sdk = get();
    ENGINE_ASSERT(sdk != nullptr,
                  "the simulated services were called, but the current engine "
                  "has no SdkSystem");
    return *sdk;
}

void SdkSystem::post(float delaySeconds, std::function<void()> callback, Handle<GameObject> via) {
    current().queue(delaySeconds, std::move(callback), std::move(via));
}

void SdkSystem::queue(float delaySeconds, std::function<void()> callback, Handle<GameObject> via) {
    Pending p;
    p.due = m_now + std::max(0.0f, delaySeconds);
    p.postedFrame = m_frame;
    p.order = ++m_order;
    p.hasVia = static_cast<bool>(via);
    p.via = std::move(via);
    p.callback = std::move(callback);
    m_pending.push_back(std::move(p));
}

std::size_t SdkSystem::pendingCount() {
    return current().m_pending.size();
}
double SdkSystem::now() {
    return current().m_now;
}
std::uint64_t SdkSystem::frame() {
    return current().m_frame;
}

void SdkSystem::beginFrame() {
    ++m_frame;
    m_now = m_engine.time().realTime;
    AdScreen::handleInput();
}

void SdkSystem::beforeUpdate(float) {
    // The ad screen's timeline first: what the viewer does this frame is delivered
    // in the next one, like everything else the services report.
    AdScreen::advance(m_options.headless || m_knobs.viewerSet);
    deliverDue();
}

void SdkSystem::heldFrame(float) {
    beginFrame();
    beforeUpdate(0.0f);
}

void SdkSystem::deliverDue() {
    // Take the due ones out first: a callback may post more (a reload after a
    // close), which then wait for a later frame.
    std::vector<Pending> due;
    for (auto it = m_pending.begin(); it != m_pending.end();) {
        if (it->postedFrame < m_frame && it->due <= m_now + 1e-9) {
            due.push_back(std::move(*it));
            it = m_pending.erase(it);
        } else {
            ++it;
        }
    }
    std::stable_sort(due.begin(), due.end(), [](const Pending& a, const Pending& b) {
        return a.due != b.due ? a.due < b.due : a.order < b.order;
    });
    for (Pending& p : due) {
        if (p.hasVia && !p.via) continue;  // the object it was registered with is gone
        if (p.callback) p.callback();
    }
}

}  // namespace engine
