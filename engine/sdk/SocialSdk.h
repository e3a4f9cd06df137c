#pragma once
// The simulated social service: start-up with a completion and a visibility
// callback, the app's "opened" report, and app events with an optional value to sum
// and a parameter map. App events become lines of the event file (EventFile).
//
// Knobs: `social` (up: the start-up succeeds after `latency`; down: the completion
// comes but the service is not initialised) and `social-hide` (that many seconds
// after start-up the service covers the game for 2 s: visibility false, then true).

#include <functional>
#include <map>
#include <optional>
#include <string>
#include <string_view>

namespace engine {

class SocialSdk {
public:
    static constexpr float kHideSeconds = 2.0f;

    static bool isInitialized();
    static void init(std::function<void()> onInitComplete,
                     std::function<void(bool isGameShown)> onHideUnity);
    static void activateApp();
    static void logAppEvent(std::string_view name, std::optional<float> valueToSum,
                            const std::map<std::string, std::string>& parameters);

    static int activations();
};

}  // namespace engine
