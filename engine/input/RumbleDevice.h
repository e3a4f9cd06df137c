#pragma once
// A motor that rumbles: the gamepad in use (the window's), or a test's recorder.
// Haptics (engine/sdk/Haptics.h) turns the game's impacts into calls on one.

namespace engine {

class RumbleDevice {
public:
    virtual ~RumbleDevice() = default;
    // Both motors for `milliseconds`: the heavy low-frequency one and the light
    // high-frequency one, each 0 (still) to 1 (full). A new call replaces a running one.
    virtual void rumble(float lowFrequency, float highFrequency, int milliseconds) = 0;
};

}  // namespace engine
