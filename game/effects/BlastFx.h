#pragma once
// The bang of an animated explosion: when its animation sends `message` (at the
// start of the blast), every particle system under the object plays, its sound plays
// if the player has sound on, and the camera shakes.

#include <string>

#include "engine/audio/AudioSource.h"
#include "engine/core/Engine.h"
#include "engine/render/ParticleSystem.h"
#include "game/SceneNames.h"
#include "game/effects/ShakeCamera.h"
#include "game/progress/Playerinfo.h"

class BlastFx : public engine::Component {
public:
    std::string message = "boom";

    bool handleMessage(std::string_view m) override {
        if (m != message) return false;
        for (engine::ParticleSystem* ps :
             gameObject().getComponentsInChildren<engine::ParticleSystem>())
            ps->play();
        if (Playerinfo::Instance().music)
            if (auto* sound = getComponent<engine::AudioSource>()) sound->play();
        if (engine::GameObject* cam = engine::find(paths::kCamera))
            if (auto* shake = cam->getComponent<ShakeCamera>()) shake->setEnabled(true);
        return true;
    }
    void reflect(engine::Fields& f) override { f.add("message", message); }
};
