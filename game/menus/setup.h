#pragma once
// The match's settings panel: the music and vibration switches without pictures, and
// a close button. The match goes on while it is shown. Like the menu's panel it keeps
// its own idea of both settings, set when the match loads, and copies it into
// Playerinfo at every press.

#include "engine/core/Engine.h"

namespace engine::ui {
class Button;
class Text;
}  // namespace engine::ui

class setup : public engine::Component {
public:
    engine::Handle<engine::ui::Button> music, shock, back;
    bool ismusic = true;
    bool isshock = true;
    // The switches' labels ("MUSIC ON" / "MUSIC OFF"), so a player sees the state.
    engine::Handle<engine::ui::Text> musiclabel, shocklabel;

    void Start() override;
    void OnDestroy() override;
    void musicfunc();
    void shockfunc();
    void backfunc();
    void reflect(engine::Fields& f) override;

private:
    void showLabels();
};
