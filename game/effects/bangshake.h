#pragma once
// Starts the camera shake whenever its object is shown (an explosion effect carries it).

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
