#pragma once
// How a rival's level compares with the player's car, and the signs the match shows
// for it: one rule for the floating labels and the off-screen markers, so the two can
// never disagree. A stronger rival destroys the player's car on contact (red), an
// equal one bounces off (white), a weaker one is prey (green). Colour is never the
// only sign: a marker also carries a chevron, up for stronger, down for weaker, none
// for equal.

#include "engine/core/Math.h"

enum class RivalStanding { Weaker, Equal, Stronger };

constexpr RivalStanding rivalStanding(int rivalLevel, int playerLevel) {
    return rivalLevel == playerLevel  ? RivalStanding::Equal
           : rivalLevel > playerLevel ? RivalStanding::Stronger
                                      : RivalStanding::Weaker;
}

// Full-strength RGBA, as the labels' texts take it.
constexpr engine::Vec4 standingColor(RivalStanding s) {
    switch (s) {
        case RivalStanding::Stronger:
            return {1.0f, 0.0f, 0.0f, 1.0f};
        case RivalStanding::Weaker:
            return {0.0f, 1.0f, 0.0f, 1.0f};
        case RivalStanding::Equal:
            break;
    }
    return {1.0f, 1.0f, 1.0f, 1.0f};
}

// The marker's chevron: +1 points up, -1 down, 0 none.
constexpr int standingChevron(RivalStanding s) {
    return s == RivalStanding::Stronger ? 1 : s == RivalStanding::Weaker ? -1 : 0;
}
