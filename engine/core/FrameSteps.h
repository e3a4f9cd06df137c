#pragma once
// Counts what a rule written "per frame" means at any frame rate: steps of 1/60 s of
// unscaled time. A frame of 1/60 s is one step, a frame of 1/144 s adds 60/144 of a
// step, a frame of 1/30 s two. Headless frames are exactly 1/60 s, so there a step is
// a frame. The count follows the game's unscaled time: it goes on at time scale 0 and
// stands still while the game is held (Engine::hold).

#include <cmath>

#include "engine/core/Engine.h"

namespace engine {

class FrameSteps {
public:
    static constexpr double kStepsPerSecond = 60.0;

    // The steps in a frame of `unscaledSeconds`, for a rule that moves a little each
    // frame (a spin): a whole number of steps within the tolerance is exactly whole,
    // so a 1/60 s frame is exactly 1.
    static float of(float unscaledSeconds) {
        const double steps = static_cast<double>(unscaledSeconds) * kStepsPerSecond;
        const double nearest = std::round(steps);
        return static_cast<float>(std::abs(steps - nearest) < kTolerance ? nearest : steps);
    }
    static float thisFrame() { return of(engine::time().unscaledDeltaTime); }

    // Adds a frame of `unscaledSeconds`; returns the whole steps it completed.
    int advance(float unscaledSeconds) {
        m_total += static_cast<double>(unscaledSeconds) * kStepsPerSecond;
        // A 1/60 s frame in float is a hair over or under one step; the tolerance
        // keeps thousands of them from gaining or losing a step.
        const auto whole = static_cast<long>(std::floor(m_total + kTolerance));
        const auto done = static_cast<int>(whole - m_whole);
        m_whole = whole;
        return done;
    }
    // This frame, from the engine's clock.
    int advance() { return advance(engine::time().unscaledDeltaTime); }

    // Whole steps counted so far.
    long whole() const { return m_whole; }
    void reset() { *this = FrameSteps{}; }

private:
    static constexpr double kTolerance = 1e-4;
    double m_total = 0.0;
    long m_whole = 0;
};

}  // namespace engine
