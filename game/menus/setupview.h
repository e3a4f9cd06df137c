#pragma once
// The menu's settings panel: a music switch and a vibration switch whose buttons
// change picture, and a close button. The panel keeps its own idea of both settings,
// set when its scene loads (it does not read the record), and copies it into
// Playerinfo's `music` and `shake` at every press; neither is saved.

#include <string>

#include "engine/core/Engine.h"

namespace engine::ui {
class Button;
}

class setupview : public engine::Component {
public:
    engine::Handle<engine::ui::Button> music, shock, back;
    bool ismusic = true;
    bool isshock = true;
    std::string music1, music2;  // music button picture after switching off / on
    std::string shock1, shock2;  // vibration button picture after switching off / on

    void Start() override;
    void OnDestroy() override;
    void musicfunc();
    void shockfunc();
    void backfunc();
    void reflect(engine::Fields& f) override;
};
