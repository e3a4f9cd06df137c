#pragma once
// The game's shared colours, so the HUD, the popups and the city agree.

#include "engine/core/Math.h"

namespace palette {

// An 8-bit sRGB-style triple as the renderer's 0..1 colour, opaque.
constexpr engine::Vec4 rgb(int r, int g, int b) {
    return {r / 255.0f, g / 255.0f, b / 255.0f, 1.0f};
}

inline constexpr engine::Vec4 kWhite{1.0f, 1.0f, 1.0f, 1.0f};
inline constexpr engine::Vec4 kGold{1.0f, 0.84f, 0.25f, 1.0f};  // coins, titles, the gold counter
inline constexpr engine::Vec4 kHudBackdrop{0.08f, 0.1f, 0.2f, 0.6f};  // pills behind HUD text

}  // namespace palette
