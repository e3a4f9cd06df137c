#pragma once
// The menus' own pictures, drawn by code into the UI's sprite atlas: each takes its
// place the first time a scene with this component starts (the menu, the match's
// panels), and is painted when it is first drawn (never, without a window):
//
//   skin0 .. skin20       a top-down picture of each car skin, in its colours
//   quality0 .. quality5  quality badges of the card draw (skin n has badge n / 4)
//   rank0 .. rank4        rank badges (bronze, silver, gold, platinum, diamond)
//   icon_music_off, icon_vibration_off   the settings icons struck through

#include <string>

#include "engine/core/Component.h"

class MenuArt : public engine::Component {
public:
    static std::string skinSprite(int skin) { return "skin" + std::to_string(skin); }
    static std::string qualitySprite(int badge) { return "quality" + std::to_string(badge); }
    static std::string rankSprite(int rank) { return "rank" + std::to_string(rank); }

    // Adds every picture to the current UI's atlas unless it is there already. With a
    // window and `paintAhead`, workers start painting them (those not drawn yet) now.
    static void ensure(bool paintAhead = true);
    void Awake() override { ensure(paintAhead); }

    // The menu paints its pictures ahead; the match only places them (its end panels
    // paint the few they show), so its first frames have the processor.
    bool paintAhead = true;
};
