#pragma once
// A small arena for the rival cars: ground slabs, the player's car, rivals (or other
// cars) placed and levelled as a test asks, the camera with its shake and the
// warning layer of the canvas. The scene is described, then loaded with every
// subsystem of a headless run (the silent audio device among them).

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/audio/AudioSource.h"
#include "engine/audio/AudioSystem.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/nav/NavBox.h"
#include "engine/nav/NavMeshAgent.h"
#include "engine/nav/Navigation.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/Physics.h"
#include "engine/physics/Rigidbody.h"
#include "engine/render/Camera.h"
#include "engine/sdk/Haptics.h"
#include "engine/setup/Subsystems.h"
#include "game/GameContent.h"
#include "game/effects/ShakeCamera.h"
#include "game/match/Carinfo.h"
#include "game/match/PlayerC.h"
#include "game/progress/Playerinfo.h"
#include "game/world/CarAi.h"
#include "tests/game/FreshGame.h"
#include "tests/support/Frames.h"

namespace rivaltest {

using engine::GameObject;
using engine::Vec3;

struct Slab {
    Vec3 center;
    float sizeX = 80.0f;
    float sizeZ = 80.0f;
};

// A car of the fixture. Rivals are named "Enemy", tagged "car" and drive with CarAi.
struct CarSpec {
    Vec3 at{0.0f};
    int level = 1;
    int speed = 0;  // 0 keeps a rival where it stands
    int models = 2;
    std::string name = "Enemy";
    std::string tag = "car";
    bool ai = true;
};

inline Slab slab(Vec3 center, float size) {
    return Slab{center, size, size};
}
inline CarSpec rival(Vec3 at, int level = 1) {
    CarSpec c;
    c.at = at;
    c.level = level;
    return c;
}

class RivalFixture : public ::testing::Test {
protected:
    static constexpr const char* kScene = "rival_fixture";

    void SetUp() override {
        eng = testsupport::freshGame();
        audio = eng->subsystem<engine::AudioSystem>();
        (void)engine::Log::takeCaptured();
    }
    void TearDown() override {
        Carinfo::dead.remove(this);
        eng.reset();
    }

    // Builds and switches to the described scene, then runs its first frame.
    void load() {
        engine::SceneRegistry::registerScene(kScene, [this](engine::SceneBuilder& b) { build(b); });
        ASSERT_TRUE(eng->loadSceneNow(kScene));
        frames(1);
    }

    void frames(int n) { testsupport::frames(*eng, n); }
    void seconds(float s) { testsupport::seconds(*eng, s); }

    GameObject* playerCar() const { return engine::find("player", true); }
    // The i-th car of "Enemyarr", in the order they were described.
    GameObject* car(std::size_t i) const { return engine::find("Enemyarr", true)->child(i); }
    CarAi* ai(std::size_t i) const { return car(i)->getComponent<CarAi>(); }
    Carinfo* stats(std::size_t i) const { return car(i)->getComponent<Carinfo>(); }
    engine::NavMeshAgent* agent(std::size_t i) const {
        return car(i)->getComponent<engine::NavMeshAgent>();
    }

    std::vector<Slab> ground{Slab{}};
    Vec3 playerAt{0.0f};
    int playerLevel = 1;
    std::vector<CarSpec> cars;

    std::unique_ptr<engine::Engine> eng;
    engine::AudioSystem* audio = nullptr;

private:
    static void carBody(GameObject* o) {
        auto* box = o->addComponent<engine::BoxCollider>();
        box->size = {2.2f, 1.6f, 4.4f};
        box->center = {0, 0.8f, 0};
        o->addComponent<engine::Rigidbody>()->isKinematic = true;
    }

    void build(engine::SceneBuilder& b) {
        for (const Slab& s : ground) {
            GameObject* g = b.create("ground");
            g->transform().setLocalPosition({s.center.x, -0.5f, s.center.z});
            g->addComponent<engine::NavGroundBox>()->size = {s.sizeX, 1.0f, s.sizeZ};
        }
        GameObject* rig = b.create("Main Cameraobj");
        GameObject* cam = b.create("Main Camera", rig);
        cam->setTag("MainCamera");
        cam->transform().setLocalPosition({0, 40, -20});
        cam->addComponent<engine::Camera>();
        cam->addComponent<ShakeCamera>()->setEnabled(false);
        GameObject* canvas = b.create("Canvas");
        b.create("warningpar", canvas);

        GameObject* p = b.create("player");
        p->setTag("Player");
        carBody(p);
        auto* info = p->addComponent<Carinfo>();
        info->level = playerLevel;
        info->warningprb = engine::loadTemplate("warningprb");
        auto* crunch = p->addComponent<engine::AudioSource>();
        crunch->setClip("crunch");
        info->audioSource = crunch;
        p->addComponent<PlayerC>()->poslist = {playerAt};

        GameObject* all = b.create("Enemyarr");
        for (const CarSpec& car : cars) {
            GameObject* o = b.create(car.name, all);
            o->setTag(car.tag);
            o->transform().setLocalPosition(car.at);
            carBody(o);
            auto* stats = o->addComponent<Carinfo>();
            stats->level = car.level;
            stats->speed = car.speed;
            auto* nav = o->addComponent<engine::NavMeshAgent>();
            nav->acceleration = 20.0f;
            GameObject* models = b.create("carlist", o);
            for (int m = 0; m < car.models; ++m)
                b.create("model", models)->setActive(false);
            if (car.ai) o->addComponent<CarAi>();
        }
    }
};

}  // namespace rivaltest
