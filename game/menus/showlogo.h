#pragma once
// The splash of the game's first scene "logo": 3 seconds of game time, then the menu
// "levelup".

#include "engine/core/Engine.h"

class showlogo : public engine::Component {
public:
    static constexpr float kSeconds = 3.0f;
    void Start() override;

private:
    engine::Routine changescene();
};
