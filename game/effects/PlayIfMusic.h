#pragma once
// Plays the object's sound when it appears, if the player has sound switched on.
// Effects made from templates use it so they honour the sound setting.

#include "engine/audio/AudioSource.h"
#include "engine/core/Engine.h"
#include "game/progress/Playerinfo.h"

class PlayIfMusic : public engine::Component {
public:
    void Start() override {
        if (!Playerinfo::Instance().music) return;
        if (auto* source = getComponent<engine::AudioSource>()) source->play();
    }
};
