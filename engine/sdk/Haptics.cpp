/*
 * Counts impacts in the current engine's state and forwards them to one replaceable sink, which
 * setRumbleDevice fills with a function that turns an impact into motor strengths.
 */
#include "engine/sdk/Haptics.h"

#include "engine/sdk/SdkSystem.h"

namespace engine {
namespace {
struct HapticsState {
    int light = 0;
    int medium = 0;
    std::function<void(HapticImpact)> sink;
};
HapticsState& state() {
    return SdkSystem::current().service<HapticsState>();
}
}  // namespace

void Haptics::impact(HapticImpact kind) {
    HapticsState& s = state();
    (kind == HapticImpact::Light ? s.light : s.medium) += 1;
    // Counted before this point, so an impact with no sink still shows in the totals.
    if (s.sink) s.sink(kind);
}

int Haptics::lightCount() {
    return state().light;
}
int Haptics::mediumCount() {
    return state().medium;
}
void Haptics::setDeviceSink(std::function<void(HapticImpact)> sink) {
    state().sink = std::move(sink);
}

Haptics::Rumble Haptics::rumbleOf(HapticImpact kind) {
    return kind == HapticImpact::Light ? Rumble{0.0f, 0.45f, 60} : Rumble{0.85f, 0.6f, 160};
}

void Haptics::setRumbleDevice(std::weak_ptr<RumbleDevice> device) {
    // Holds the device weakly: once its owner drops it, lock() gives null and impacts are only
    // counted.
    setDeviceSink([device = std::move(device)](HapticImpact kind) {
        if (const auto d = device.lock()) {
            const Rumble r = rumbleOf(kind);
            d->rumble(r.low, r.high, r.milliseconds);
        }
    });
}

}  // namespace engine
