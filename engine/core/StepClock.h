#pragma once
// The window's clock for the game's steps: the game always runs in steps of exactly
// 1/60 s (as headless does), whatever the display's rate. Each displayed frame adds
// its measured seconds; every whole step they make up is run before the frame is
// drawn, so a 144 Hz frame runs zero or one step and a 30 Hz frame two. After a stall
// at most kMaxSteps run and the rest is dropped: the game slows down rather than
// spending the next frames catching up. What is left over (less than a step) says how
// far the picture is between the last two steps (blend()).

#include <algorithm>
#include <cmath>

namespace engine {

class StepClock {
public:
    static constexpr double kStepSeconds = 1.0 / 60.0;
    static constexpr int kMaxSteps = 5;

    // Adds a displayed frame of `seconds` (scaled by the playback speed); returns how
    // many steps to run now, 0 to kMaxSteps.
    int advance(double seconds) {
        m_left += std::max(0.0, seconds) * m_speed;
        // A 1/60 s frame measured in float is a hair under a step: the tolerance keeps
        // it a whole step.
        int steps = static_cast<int>(std::floor(m_left / kStepSeconds + kTolerance));
        m_left = std::max(0.0, m_left - steps * kStepSeconds);
        if (steps > kMaxSteps) {
            m_dropped += steps - kMaxSteps;
            steps = kMaxSteps;
        }
        if (m_oneStep) {
            m_oneStep = false;
            steps = std::max(steps, 1);
        }
        return steps;
    }
    // How far the time left over is into the next step, 0 to 1: the picture blends
    // that far from the step before the last to the last one.
    float blend() const { return static_cast<float>(std::clamp(m_left / kStepSeconds, 0.0, 1.0)); }
    // Playback speed: 1 is real time, 0 stands still (steps only through stepOnce()).
    void setSpeed(double speed) { m_speed = std::max(0.0, speed); }
    double speed() const { return m_speed; }
    // The next advance() runs at least one step, whatever the speed.
    void stepOnce() { m_oneStep = true; }
    // Steps that stalls made the clock drop.
    long dropped() const { return m_dropped; }

private:
    static constexpr double kTolerance = 1e-4;
    double m_left = 0.0;
    double m_speed = 1.0;
    bool m_oneStep = false;
    long m_dropped = 0;
};

}  // namespace engine
