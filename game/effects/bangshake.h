#pragma once
// Starts the camera shake whenever its object is shown (an explosion effect carries it).
// The names in this file are the game's own (see CONTRIBUTING.md): keep their spelling.

#include "engine/core/Engine.h"
#include "game/effects/ShakeCamera.h"

class bangshake : public engine::Component {
public:
    engine::Handle<ShakeCamera> shake;

    void OnEnable() override {
        if (ShakeCamera* s = shake.get()) s->setEnabled(true);
    }
    void reflect(engine::Fields& f) override { f.add("shake", shake); }
};
