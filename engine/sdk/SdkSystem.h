#pragma once
// The simulated platform services' part of the frame.
//
// On a phone the ad, analytics and social services run beside the game and hand
// their results back on the main thread. Here they are simulations, and this
// subsystem is their main-thread queue: a service posts a callback, and it is
// delivered in the frame phase before Update, never inside the call that caused it
// and never earlier than the next frame, once its delay (unscaled seconds: the
// services go on while the game's time scale is 0) has passed. A callback posted
// "through" a scene object, as the ad network delivers through the object an ad was
// registered with, is dropped when that object has been destroyed.
//
// It also runs the full-screen ad screen (AdScreen): its timeline and the simulated
// viewer before Update, the player's input at the start of the frame. While the ad
// holds the game (Engine::hold), all of this goes on in the held frames: the
// services' clock is the platform's (TimeState::realTime), not the game's.
//
// Install it right after Input, so that a shown ad takes the pointer and the keys
// before the UI and the game look at them.
//
// Everything the services know lives here, in the engine that owns this subsystem:
// their knobs, the callbacks they have queued and each service's own state (see
// service()). A new engine is a new platform: nothing carries over from another one,
// and two engines in one process do not see each other's knobs or ads. The services'
// static calls (AdNetwork::initialize(), SdkKnobs::set()...) reach the current
// engine's subsystem.

#include <functional>
#include <memory>
#include <typeindex>
#include <utility>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Handle.h"
#include "engine/sdk/SdkKnobs.h"

namespace engine {

class SdkSystem : public Subsystem {
public:
    struct Options {
        // Headless runs have no person in front of the screen: the simulated viewer
        // (the `viewer` knob) always acts. In the window it acts only when the knob
        // was set; otherwise the player watches and closes the ad.
        bool headless = true;
        // The knobs the services start with (the command line's --sdk).
        SdkKnobValues knobs{};
    };

    // Adds the subsystem, its services as at the start of a process.
    static SdkSystem* install(Engine& engine, Options options);
    // The current engine's, or nullptr when it has none (or no engine is running).
    static SdkSystem* get();
    // The current engine's; a service called with none installed is a mistake.
    static SdkSystem& current();

    SdkSystem(Engine& engine, Options options);
    const char* name() const override { return "sdk"; }
    const Options& options() const { return m_options; }
    Engine& engine() const { return m_engine; }

    // The knobs the services read when they act; a change shows in their next act.
    const SdkKnobValues& knobs() const { return m_knobs; }
    SdkKnobValues& knobs() { return m_knobs; }

    // One service's own state, `T` being a type of that service's: made (value-
    // initialised) on first use and gone with this subsystem.
    template <typename T>
    T& service() {
        const std::type_index key(typeid(T));
        for (const auto& [type, object] : m_services)
            if (type == key) return *static_cast<T*>(object.get());
        auto object = std::make_shared<T>();
        T& made = *object;
        m_services.emplace_back(key, std::move(object));
        return made;
    }

    void beginFrame() override;
    void beforeUpdate(float deltaTime) override;
    // A held frame is a whole frame for the services: input, timeline, callbacks.
    void heldFrame(float realSeconds) override;

    // Queues `callback` for a later frame of the current engine, at least
    // `delaySeconds` of unscaled time from now. With `via` set, it is dropped if that
    // object is gone by then.
    static void post(float delaySeconds, std::function<void()> callback,
                     Handle<GameObject> via = {});
    // The current engine's callbacks waiting (tests).
    static std::size_t pendingCount();
    // Seconds of real time the current engine's services have seen (the clock of
    // post()).
    static double now();
    // Frames the current engine's services have seen.
    static std::uint64_t frame();

private:
    struct Pending {
        double due = 0;
        std::uint64_t postedFrame = 0;
        std::uint64_t order = 0;
        bool hasVia = false;
        Handle<GameObject> via;
        std::function<void()> callback;
    };

    void queue(float delaySeconds, std::function<void()> callback, Handle<GameObject> via);
    void deliverDue();

    Engine& m_engine;
    Options m_options;
    SdkKnobValues m_knobs;
    std::vector<Pending> m_pending;
    std::uint64_t m_frame = 0;
    std::uint64_t m_order = 0;
    double m_now = 0;
    std::vector<std::pair<std::type_index, std::shared_ptr<void>>> m_services;
};

}  // namespace engine
