#include "engine/sdk/SdkSystem.h"

#include <algorithm>
#include <vector>

#include "engine/sdk/AdMediation.h"
#include "engine/sdk/AdNetwork.h"
#include "engine/sdk/AdScreen.h"
#include "engine/sdk/AnalyticsSdk.h"
#include "engine/sdk/Partner.h"
#include "engine/sdk/SocialSdk.h"

namespace engine {
namespace {

struct Pending {
    double due = 0;
    std::uint64_t postedFrame = 0;
    std::uint64_t order = 0;
    bool hasVia = false;
    Handle<GameObject> via;
    std::function<void()> callback;
};

struct QueueState {
    std::vector<Pending> pending;
    std::uint64_t frame = 0;
    std::uint64_t order = 0;
    double now = 0;
};

QueueState& queue() {
    static QueueState q;
    return q;
}

}  // namespace

SdkSystem* SdkSystem::install(Engine& engine, Options options) {
    resetServices();
    return engine.addSubsystem(std::make_unique<SdkSystem>(options));
}

SdkSystem* SdkSystem::get() {
    Engine* e = Engine::currentOrNull();
    return e ? e->subsystem<SdkSystem>() : nullptr;
}

void SdkSystem::resetServices() {
    queue() = QueueState{};
    AdScreen::reset();
    AdNetwork::reset();
    AdMediation::reset();
    AnalyticsSdk::reset();
    SocialSdk::reset();
    Partner::reset();
}

void SdkSystem::post(float delaySeconds, std::function<void()> callback, Handle<GameObject> via) {
    QueueState& q = queue();
    Pending p;
    p.due = q.now + std::max(0.0f, delaySeconds);
    p.postedFrame = q.frame;
    p.order = ++q.order;
    p.hasVia = static_cast<bool>(via);
    p.via = std::move(via);
    p.callback = std::move(callback);
    q.pending.push_back(std::move(p));
}

std::size_t SdkSystem::pendingCount() {
    return queue().pending.size();
}
double SdkSystem::now() {
    return queue().now;
}
std::uint64_t SdkSystem::frame() {
    return queue().frame;
}

void SdkSystem::beginFrame() {
    QueueState& q = queue();
    ++q.frame;
    if (const Engine* e = Engine::currentOrNull()) q.now = e->time().realTime;
    AdScreen::handleInput();
}

void SdkSystem::beforeUpdate(float) {
    // The ad screen's timeline first: what the viewer does this frame is delivered
    // in the next one, like everything else the services report.
    AdScreen::advance(m_options.headless || SdkKnobs::values().viewerSet);
    deliverDue();
}

void SdkSystem::heldFrame(float) {
    beginFrame();
    beforeUpdate(0.0f);
}

void SdkSystem::deliverDue() {
    QueueState& q = queue();
    // Take the due ones out first: a callback may post more (a reload after a
    // close), which then wait for a later frame.
    std::vector<Pending> due;
    for (auto it = q.pending.begin(); it != q.pending.end();) {
        if (it->postedFrame < q.frame && it->due <= q.now + 1e-9) {
            due.push_back(std::move(*it));
            it = q.pending.erase(it);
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
