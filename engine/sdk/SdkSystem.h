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

#include <functional>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Handle.h"

namespace engine {

class SdkSystem : public Subsystem {
public:
    struct Options {
        // Headless runs have no person in front of the screen: the simulated viewer
        // (the `viewer` knob) always acts. In the window it acts only when the knob
        // was set; otherwise the player watches and closes the ad.
        bool headless = true;
    };

    // Adds the subsystem and puts every simulated service back to its state at the
    // start of a process (the knobs stay as they are).
    static SdkSystem* install(Engine& engine, Options options);
    static SdkSystem* get();

    explicit SdkSystem(Options options) : m_options(options) {}
    const char* name() const override { return "sdk"; }
    const Options& options() const { return m_options; }

    void beginFrame() override;
    void beforeUpdate(float deltaTime) override;
    // A held frame is a whole frame for the services: input, timeline, callbacks.
    void heldFrame(float realSeconds) override;

    // Queues `callback` for a later frame, at least `delaySeconds` of unscaled time
    // from now. With `via` set, it is dropped if that object is gone by then.
    static void post(float delaySeconds, std::function<void()> callback,
                     Handle<GameObject> via = {});
    // Callbacks waiting (tests).
    static std::size_t pendingCount();
    // Seconds of real time the services have seen (the clock of post()).
    static double now();
    // Frames the services have seen.
    static std::uint64_t frame();

    // Every service back to its start-of-process state. install() calls it.
    static void resetServices();

private:
    void deliverDue();
    Options m_options;
};

}  // namespace engine
