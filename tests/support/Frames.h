#pragma once
// Stepping an engine in tests the way a headless run does: frames of exactly 1/60 s.
// Fixtures forward their frames()/seconds() here so every test counts time alike.

#include "engine/core/Engine.h"

namespace testsupport {

inline constexpr float kFrame = 1.0f / 60.0f;

// The whole number of 1/60 s frames nearest to `seconds`.
inline int framesIn(float seconds) {
    return static_cast<int>(seconds * 60.0f + 0.5f);
}

// Runs `n` frames of `dt` seconds each.
inline void frames(engine::Engine& engine, int n, float dt = kFrame) {
    for (int i = 0; i < n; ++i)
        engine.runFrame(dt);
}

// Runs `seconds` of game time in 1/60 s frames (rounded to the nearest frame).
inline void seconds(engine::Engine& engine, float seconds) {
    frames(engine, framesIn(seconds));
}

}  // namespace testsupport
