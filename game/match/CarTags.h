#pragma once
// Gives every car of the match its floating name label (`Leveltxt`) and every rival
// its off-screen marker (`sign`), before the first frame. Cars are found the way the
// rest of the match finds them: the player's car is "player", the rivals are the
// children of "Enemyarr". Labels go under `labels`, markers under `markers`.

#include "engine/core/Engine.h"

class CarTags : public engine::Component {
public:
    engine::Template label;                      // a Leveltxt with its "level" child
    engine::Template marker;                     // a sign with its badge and text
    engine::Handle<engine::GameObject> labels;   // UI layer covering the screen
    engine::Handle<engine::GameObject> markers;  // UI layer covering the screen

    void Start() override;
    void reflect(engine::Fields& f) override;

private:
    void tag(engine::GameObject& car, bool rival);
};
