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

}  // namespace engine
