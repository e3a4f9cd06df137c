#pragma once
// The haptics package: light and medium impact feedback.
//
// On the desktop there is no vibration motor in the device; impacts are counted for
// the run (each engine's counts start at 0; tests and scripts read them), and a device sink (a
// gamepad's rumble, set by the window) gets them when one is connected. Whether the player wants
// vibration is the game's business: callers check the vibration setting before asking for an
// impact.

#include <functional>
#include <memory>

#include "engine/input/RumbleDevice.h"

namespace engine {

enum class HapticImpact { Light, Medium };

class Haptics {
public:
    static void impact(HapticImpact kind);

    static int lightCount();
    static int mediumCount();

    // Where impacts go besides the counters (nullptr: nowhere).
    static void setDeviceSink(std::function<void(HapticImpact)> sink);

    // How hard and how long an impact rumbles a gamepad: a light one (a zombie run
    // over) a short buzz of the small motor, a medium one (a wreck, a building or a
    // car rammed) a heavy thump of both.
    struct Rumble {
        float low;   // the heavy motor, 0-1
        float high;  // the light motor, 0-1
        int milliseconds;
    };
    static Rumble rumbleOf(HapticImpact kind);
    // Impacts rumble `device` while it lives (its owner may drop it at any time);
    // replaces the device sink.
    static void setRumbleDevice(std::weak_ptr<RumbleDevice> device);
};

}  // namespace engine
