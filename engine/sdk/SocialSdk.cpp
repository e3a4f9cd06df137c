/*
 * Plays a social service's start-up and visibility events by queuing callbacks with
 * SdkSystem::post(), counts app openings and writes app events to the event file. Its state lives
 * in the current SdkSystem, so a new engine begins with a service that is not initialised.
 */
#include "engine/sdk/SocialSdk.h"

#include "engine/core/Log.h"
#include "engine/sdk/EventFile.h"
#include "engine/sdk/SdkKnobs.h"
#include "engine/sdk/SdkSystem.h"

namespace engine {
namespace {
struct SocialState {
    bool initialized = false;
    bool initCalled = false;
    int activations = 0;
};
SocialState& state() {
    return SdkSystem::current().service<SocialState>();
}
void later(float delay, std::function<void()> fn) {
    SdkSystem::post(delay, std::move(fn));
}
}  // namespace

bool SocialSdk::isInitialized() {
    return state().initialized;
}

void SocialSdk::init(std::function<void()> onInitComplete, std::function<void(bool)> onHideUnity) {
    SocialState& s = state();
    // A second call is ignored whole: its callbacks are not kept, even while the first start-up is
    // still waiting.
    if (s.initCalled) return;
    s.initCalled = true;
    const SdkKnobValues& k = SdkKnobs::values();
    const bool up = k.socialUp;
    later(k.latency, [up, onInitComplete] {
        state().initialized = up;
        if (!up) logWarning("social", "the social service did not come up");
        if (onInitComplete) onInitComplete();
    });
    if (up && k.socialHide && onHideUnity) {
        // Both delays count from this call, not from the completion: with socialHide at 3, false
        // is due at 3 s and true at 5 s.
        later(*k.socialHide, [onHideUnity] { onHideUnity(false); });
        later(*k.socialHide + kHideSeconds, [onHideUnity] { onHideUnity(true); });
    }
}

void SocialSdk::activateApp() {
    ++state().activations;
}
int SocialSdk::activations() {
    return state().activations;
}

void SocialSdk::logAppEvent(std::string_view name, std::optional<float> valueToSum,
                            const std::map<std::string, std::string>& parameters) {
    std::optional<double> value;
    if (valueToSum) value = *valueToSum;
    (void)EventFile::append("social", name, value, parameters);
}

}  // namespace engine
