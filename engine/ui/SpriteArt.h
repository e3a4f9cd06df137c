#pragma once
// The built-in UI pictures, drawn by code from signed distances so every edge is
// anti-aliased at any angle. All of them are white or grey (tinted by the element's
// colour) except "icon_coin", which is gold.
//
//   white                 solid 8 x 8 square
//   circle, ring          256 px disk and ring
//   shadow_round          soft round shadow, black
//   panel_rounded         sliced panel, corner radius 28, border and top-light gradient
//   panel_rounded_small   the same with radius 14
//   panel_rounded_large   the same with radius 48
//   panel_flat            sliced, radius 20, plain white (bars, fills)
//   pill                  sliced, fully rounded ends (progress bars, tags)
//   panel_shadow          sliced soft shadow to put under panels, black
//   icon_coin icon_skull icon_star icon_lock icon_play icon_gear icon_music
//   icon_vibration icon_trophy icon_arrow (points right) icon_crown icon_plus
//   icon_close icon_check   128 px icons

#include <cstdint>
#include <string>
#include <vector>

#include "engine/core/Math.h"

namespace engine::ui {

struct SpriteImage {
    std::string name;
    int width = 0, height = 0;
    std::vector<std::uint8_t> rgba;  // straight alpha, row 0 at the top
    Vec4 border{0.0f};               // left, bottom, right, top
};

// Drawn on first use, then shared (read-only) by every atlas of the process.
const std::vector<SpriteImage>& builtInSprites();

}  // namespace engine::ui
