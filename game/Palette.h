#pragma once
// The game's shared colours, so the HUD, the popups and the city agree.

#include <array>
#include <cmath>

#include "engine/core/Math.h"

namespace palette {

// An 8-bit sRGB-style triple as the renderer's 0..1 colour, opaque.
constexpr engine::Vec4 rgb(int r, int g, int b) {
    return {r / 255.0f, g / 255.0f, b / 255.0f, 1.0f};
}

inline constexpr engine::Vec4 kWhite{1.0f, 1.0f, 1.0f, 1.0f};
inline constexpr engine::Vec4 kGold{1.0f, 0.84f, 0.25f, 1.0f};  // coins, titles, the gold counter
inline constexpr engine::Vec4 kHudBackdrop{0.08f, 0.1f, 0.2f, 0.6f};  // pills behind HUD text

// The city, as the match draws it (before the toon light): what the car labels
// must read against.
inline constexpr engine::Vec4 kRoad = rgb(70, 74, 82);
inline constexpr engine::Vec4 kPavement = rgb(196, 192, 184);
inline constexpr engine::Vec4 kFields = rgb(120, 176, 96);
inline constexpr engine::Vec4 kWindowPane = rgb(52, 78, 120);
inline constexpr engine::Vec4 kWindowSill = rgb(250, 250, 245);
// Pastel facades that read well under the toon light; each building takes one.
inline constexpr std::array<engine::Vec4, 8> kFacades = {{
    {0.96f, 0.80f, 0.62f, 1},
    {0.72f, 0.84f, 0.95f, 1},
    {0.95f, 0.68f, 0.66f, 1},
    {0.80f, 0.92f, 0.72f, 1},
    {0.98f, 0.92f, 0.70f, 1},
    {0.84f, 0.76f, 0.93f, 1},
    {0.90f, 0.90f, 0.88f, 1},
    {0.70f, 0.90f, 0.88f, 1},
}};

// The relative luminance of an sRGB colour (alpha ignored), 0 black to 1 white, as
// the web's contrast rules define it.
inline float relativeLuminance(engine::Vec4 c) {
    auto linear = [](float v) {
        return v <= 0.04045f ? v / 12.92f : std::pow((v + 0.055f) / 1.055f, 2.4f);
    };
    return 0.2126f * linear(c.r) + 0.7152f * linear(c.g) + 0.0722f * linear(c.b);
}
// The contrast ratio of two colours, 1 (none) to 21 (black on white); 4.5 is what
// small text needs.
inline float contrastRatio(engine::Vec4 a, engine::Vec4 b) {
    const float la = relativeLuminance(a), lb = relativeLuminance(b);
    return (std::max(la, lb) + 0.05f) / (std::min(la, lb) + 0.05f);
}

}  // namespace palette
