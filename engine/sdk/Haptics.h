#pragma once
// The haptics package: light and medium impact feedback.
//
// On the desktop there is no vibration motor in the device; impacts are counted for
// the run (each engine's counts start at 0; tests and scripts read them), and a device sink (a
// gamepad's rumble, set by the window) gets them when one is connected. Whether the player wants
// vibration is the game's business: callers check the vibration setting before asking for an
// impact.

#include <functional>

namespace engine {

enum class HapticImpact { Light, Medium };

class Haptics {
public:
    static void impact(HapticImpact kind);

    static int lightCount();
    static int mediumCount();

    // Where impacts go besides the counters (nullptr: nowhere).
    static void setDeviceSink(std::function<void(HapticImpact)> sink);
};

}  // namespace engine
