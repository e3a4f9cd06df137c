#pragma once
// A small match for the HUD: a camera at the origin looking along +z (screen right is
// world +x, screen up world +y), the canvas "Canvas", the player's car and rivals
// under "Enemyarr", each with a Carinfo. Cars are placed by the tests.

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/audio/AudioSystem.h"
#include "engine/core/Engine.h"
#include "engine/input/Input.h"
#include "engine/physics/Physics.h"
#include "engine/render/Camera.h"
#include "engine/setup/Subsystems.h"
#include "engine/ui/UiSystem.h"
#include "game/GameContent.h"
#include "game/match/Carinfo.h"
#include "game/progress/Playerinfo.h"
#include "game/scenes/UiBuild.h"
#include "tests/game/FreshGame.h"
#include "tests/support/Frames.h"

class HudFixture : public ::testing::Test {
protected:
    static constexpr const char* kScene = "hud_fixture";

    void SetUp() override { eng = testsupport::freshGame({.navigation = false}); }
    void TearDown() override { eng.reset(); }

    // Builds the fixture scene with `rivals` rival cars, then `extra` adds to it.
    void load(int rivals, std::function<void(engine::SceneBuilder&)> extra = {}) {
        engine::SceneRegistry::registerScene(kScene, [rivals, extra](engine::SceneBuilder& b) {
            engine::GameObject* cam = b.create("Main Camera");
            cam->setTag("MainCamera");
            cam->addComponent<engine::Camera>()->fieldOfView = 60.0f;
            uibuild::canvas(b, "Canvas", 0);
            engine::GameObject* player = b.create("player");
            player->setTag("Player");
            player->transform().setLocalPosition({0, 0, 20});
            player->addComponent<Carinfo>();
            engine::GameObject* arr = b.create("Enemyarr");
            for (int i = 0; i < rivals; ++i) {
                engine::GameObject* rival = b.create("Enemy", arr);
                rival->setTag("car");
                rival->transform().setLocalPosition({0, 0, 20});
                rival->addComponent<Carinfo>()->name = fmt::format("rival{}", i);
            }
            if (extra) extra(b);
        });
        ASSERT_TRUE(eng->loadSceneNow(kScene));
        frames(1);
    }

    void frames(int n) { testsupport::frames(*eng, n); }

    static engine::GameObject& player() { return *engine::find("player", true); }
    static engine::GameObject& rival(int i) {
        return *engine::find("Enemyarr", true)->child(static_cast<std::size_t>(i));
    }
    static Carinfo& info(engine::GameObject& car) { return *car.getComponent<Carinfo>(); }

    std::unique_ptr<engine::Engine> eng;
};
