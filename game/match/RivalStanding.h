#pragma once
// How a rival's level compares with the player's car, and the signs the match shows
// for it: one rule for the floating labels and the off-screen markers, so the two can
// never disagree. A stronger rival destroys the player's car on contact, an equal one
// bounces off (white), a weaker one is prey.
//
// Colour is never the only sign: labels and markers also carry a chevron, up for
// stronger, down for weaker, none for equal, and every label's text and chevron has
// a dark outline, so they read over the bright buildings as over the dark road. The
// colours come in two palettes: the standard one (stronger red, weaker green) and a
// blue / orange one (Engine::settings().palette == "blue-orange") that the common
// red-green colour-blindnesses still tell apart.

#include "engine/core/Engine.h"
#include "engine/core/Math.h"

enum class RivalStanding { Weaker, Equal, Stronger };
enum class StandingPalette { Standard, BlueOrange };

constexpr RivalStanding rivalStanding(int rivalLevel, int playerLevel) {
    return rivalLevel == playerLevel  ? RivalStanding::Equal
           : rivalLevel > playerLevel ? RivalStanding::Stronger
                                      : RivalStanding::Weaker;
}

// The palette the settings ask for; the standard one outside a running engine.
inline StandingPalette standingPalette() {
    const engine::Engine* e = engine::Engine::currentOrNull();
    return e && e->settings().palette == "blue-orange" ? StandingPalette::BlueOrange
                                                       : StandingPalette::Standard;
}

// Full-strength RGBA, as the labels' texts take it.
constexpr engine::Vec4 standingColor(RivalStanding s, StandingPalette p) {
    const bool blueOrange = p == StandingPalette::BlueOrange;
    switch (s) {
        case RivalStanding::Stronger:
            return blueOrange ? engine::Vec4{1.0f, 0.6f, 0.1f, 1.0f}
                              : engine::Vec4{1.0f, 0.0f, 0.0f, 1.0f};
        case RivalStanding::Weaker:
            return blueOrange ? engine::Vec4{0.35f, 0.7f, 1.0f, 1.0f}
                              : engine::Vec4{0.0f, 1.0f, 0.0f, 1.0f};
        case RivalStanding::Equal:
            break;
    }
    return {1.0f, 1.0f, 1.0f, 1.0f};
}
inline engine::Vec4 standingColor(RivalStanding s) {
    return standingColor(s, standingPalette());
}

// The outline round every label's text and chevron: near black, opaque.
inline constexpr engine::Vec4 kStandingOutline{0.02f, 0.02f, 0.04f, 1.0f};

// The chevron: +1 points up, -1 down, 0 none.
constexpr int standingChevron(RivalStanding s) {
    return s == RivalStanding::Stronger ? 1 : s == RivalStanding::Weaker ? -1 : 0;
}
