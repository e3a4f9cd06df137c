#pragma once
// A small arena for the explosion and the pickups: the player's car (PlayerC, box,
// kinematic body, models under "Carlist"), a rival, a building and a zombie made the
// way the match makes them, the two end panels, and a counter of every `dead` event.

#include <gtest/gtest.h>

#include <unistd.h>

#include <filesystem>
#include <memory>
#include <string>

#include "engine/audio/AudioSystem.h"
#include "engine/core/Engine.h"
#include "engine/core/Storage.h"
#include "engine/input/Input.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/Physics.h"
#include "engine/physics/Rigidbody.h"
#include "engine/setup/Subsystems.h"
#include "engine/ui/UiSystem.h"
#include "game/GameContent.h"
#include "game/match/Carinfo.h"
#include "game/match/PlayerC.h"
#include "game/progress/Playerinfo.h"
#include "game/world/Zombie.h"
#include "game/world/banshou.h"
#include "game/world/build.h"
#include "tests/game/FreshGame.h"
#include "tests/support/DataDir.h"
#include "tests/support/Frames.h"

class WorldFixture : public ::testing::Test {
protected:
    void SetUp() override {
        // A folder of its own: a test that loads the real match reads and writes a save.
        dataDir = testsupport::freshDataDir("crush-world");
        eng = testsupport::freshGame({.navigation = false});
        auto count = [this](engine::GameObject*, int, engine::GameObject*) { ++deadEvents; };
        Zombie::dead.add(count, this);
        build::dead.add(count, this);
        Carinfo::dead.add(count, this);
    }
    void TearDown() override {
        Zombie::dead.remove(this);
        build::dead.remove(this);
        Carinfo::dead.remove(this);
        eng.reset();
        std::filesystem::remove_all(dataDir);
    }

    std::filesystem::path dataDir;

    static engine::GameObject* solid(engine::SceneBuilder& b, const char* name, const char* tag,
                                     engine::Vec3 at, engine::GameObject* parent = nullptr) {
        engine::GameObject* o = b.create(name, parent);
        o->setTag(tag);
        o->transform().setLocalPosition(at);
        auto* box = o->addComponent<engine::BoxCollider>();
        box->size = {2.2f, 1.6f, 4.4f};
        box->center = {0, 0.8f, 0};
        o->addComponent<engine::Rigidbody>()->isKinematic = true;
        return o;
    }

    // The cars and the building far apart on the x axis; the zombie off to the side but
    // inside the 70 units a zombie may stray from the player's car before it leaves.
    static void addArena(engine::SceneBuilder& b) {
        engine::GameObject* car = solid(b, "player", "Player", {0, 0, 0});
        car->addComponent<Carinfo>();
        b.create("Carlist", car)->addComponent<engine::BoxCollider>()->setEnabled(false);
        auto* driver = car->addComponent<PlayerC>();
        driver->poslist = {{0, 0, 0}};
        engine::GameObject* rivals = b.create("Enemyarr");
        engine::GameObject* rival = solid(b, "Enemy", "car", {100, 0, 0}, rivals);
        rival->addComponent<Carinfo>();
        solid(b, "build", "build", {200, 0, 0})->addComponent<build>();
        engine::GameObject* zombie = b.create("zombie");
        zombie->setTag("zombie");
        zombie->transform().setLocalPosition({0, 0, 60});
        auto* trigger = zombie->addComponent<engine::BoxCollider>();
        trigger->isTrigger = true;
        trigger->size = {1, 2, 1};
        zombie->addComponent<Zombie>();
        b.create("gameover")->setActive(false);
        b.create("rebornview")->setActive(false);
    }

    void frames(int n) { testsupport::frames(*eng, n); }
    static engine::GameObject* obj(const char* name) { return engine::find(name, true); }

    std::unique_ptr<engine::Engine> eng;
    int deadEvents = 0;
};
