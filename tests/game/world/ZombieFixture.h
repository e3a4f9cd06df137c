/*
 * Brings up a headless engine for each test, builds the match from the setting fields and gives
 * the test handles to drive it. SetUp prepares the engine, load() registers build() as the scene's
 * builder, switches to that scene, looks up the objects tests use and runs one frame. Zombies
 * leave the spawner through createbuildzombie() and return when Zombie::dead is raised; the
 * fixture listens to that same event and logs every raise in `raised`. The event is static and
 * outlives the fixture, so TearDown removes the listener under the key `this`.
 */
#pragma once
// A small match for zombie and gold tests: a camera looking down on the origin, the
// canvases "Canvas" (with "txt", "goldbar" and "expbar/value") and "soulcanvas", the
// player's car "player", a rival "Enemy", and the spawner "game" with its pool, all
// with the engine subsystems a match has. Scene settings are set before load().

#include <gtest/gtest.h>

#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

#include "engine/audio/AudioSource.h"
#include "engine/audio/AudioSystem.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/input/Input.h"
#include "engine/nav/NavMeshAgent.h"
#include "engine/nav/Navigation.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/Physics.h"
#include "engine/physics/Rigidbody.h"
#include "engine/render/Animator.h"
#include "engine/render/Camera.h"
#include "engine/sdk/Haptics.h"
#include "engine/setup/Subsystems.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiSystem.h"
#include "game/GameContent.h"
#include "game/match/Carinfo.h"
#include "game/match/Gold.h"
#include "game/progress/Playerinfo.h"
#include "game/scenes/MatchScene.h"
#include "game/scenes/MatchZombies.h"
#include "game/scenes/UiBuild.h"
#include "game/world/CreateZombie.h"
#include "game/world/Zombie.h"
#include "tests/game/FreshGame.h"
#include "tests/support/Frames.h"

using engine::GameObject;
using engine::Vec3;

class ZombieFixture : public ::testing::Test {
protected:
    // Scene settings.
    int maxzombie = 0;  // 0: the routines show nothing; tests take zombies by hand
    // zombieAt() needs three zombies in the pool but keeps one. With 12 and no other spawning, ten
    // calls succeed: the tenth starts with 3 and leaves 2, too few for an eleventh.
    int poolSize = 12;
    Vec3 playerAt{0.0f};
    bool zombiesWalk = true;  // off: pool zombies stand where they are put
    bool withGold = false;

    void SetUp() override {
        testsupport::freshRecord();
        registerGameContent();
        engine::installHeadless(engine);
        (void)engine::Log::takeCaptured();
    }

    // The lookups need the loaded scene, so spawner, player and rival are null until this has run.
    // A failed ASSERT_TRUE returns from load() only, not from the test that called it.
    void load() {
        engine::SceneRegistry::registerScene("zombie_fixture",
                                             [this](engine::SceneBuilder& b) { build(b); });
        ASSERT_TRUE(engine.loadSceneNow("zombie_fixture"));
        spawner = engine::find("game")->getComponent<CreateZombie>();
        player = engine::find("player");
        rival = engine::find("Enemy");
        if (withGold) gold = engine::find("Canvas/goldbar")->getComponent<Gold>();
        // Added before the first frame, so raises made during that frame are logged too.
        Zombie::dead.add(
            [this](GameObject* go, int num, GameObject* deadgo) {
                raised.push_back({go, num, deadgo});
            },
            this);
        frames(1);  // every Start has run: the spawner holds its pool
    }

    void TearDown() override { Zombie::dead.remove(this); }

    void frames(int n) { testsupport::frames(engine, n); }
    void seconds(float s) { testsupport::seconds(engine, s); }

    // Takes one zombie out of the pool through the collapse path and puts it at `at`
    // facing `yaw` degrees (0: +z).
    GameObject* zombieAt(Vec3 at, float yaw = 0.0f) {
        const std::size_t before = spawner->zombiealist.size();
        spawner->createbuildzombie(at);
        // ADD_FAILURE does not stop the test and a caller would go on to use the returned pointer,
        // so a short pool ends the whole test process.
        if (spawner->zombiealist.size() != before + 3) {
            ADD_FAILURE() << "the pool could not supply three zombies";
            std::abort();
        }
        // Keep the first; the other two leave the match at once and go back.
        GameObject* kept = spawner->zombiealist[before].get();
        // New zombies are appended to the list: with 2 already out they sit at 2, 3 and 4, and 2
        // is kept. The other two pointers are copied first because each raise below takes an entry
        // out of zombiealist and shifts the indices.
        const std::vector<GameObject*> extra = {spawner->zombiealist[before + 1].get(),
                                                spawner->zombiealist[before + 2].get()};
        for (GameObject* z : extra) {
            z->setActive(false);
            Zombie::dead.raise(nullptr, 0, z);
        }
        // Set again because a collapse scatters its zombies up to 2 units from the given point in
        // x and z.
        kept->transform().setPosition(at);
        kept->transform().setLocalEulerAngles({0.0f, yaw, 0.0f});
        // Drops the two raises made above, and with them any earlier ones, so a test must read
        // `raised` before it takes another zombie.
        raised.clear();
        return kept;
    }

    // Returns a copy, so a caller can raise Zombie::dead while looping over it without disturbing
    // the iteration.
    std::vector<GameObject*> outZombies() const {
        std::vector<GameObject*> out;
        for (const auto& h : spawner->zombiealist)
            out.push_back(h.get());
        return out;
    }

    // Template instances currently in the world, by root name.
    std::vector<GameObject*> instancesOf(std::string_view name) const {
        std::vector<GameObject*> out;
        engine::world().forEachObject([&](GameObject& o) {
            // An object queued for destruction can still be in the world, so it is left out of the
            // result. The name must match exactly.
            if (o.name() == name && !o.isDestroyQueued()) out.push_back(&o);
        });
        return out;
    }

    struct Raised {
        GameObject* go;
        int num;
        GameObject* deadgo;
    };

    // Shares its name with the namespace; `engine::` still finds the namespace, since lookup
    // before `::` ignores variables.
    engine::Engine engine;
    CreateZombie* spawner = nullptr;
    GameObject* player = nullptr;
    GameObject* rival = nullptr;
    // Stays null unless withGold was set before load().
    Gold* gold = nullptr;
    std::vector<Raised> raised;  // Zombie::dead, as the listeners saw it

private:
    void build(engine::SceneBuilder& b) {
        GameObject* rig = b.create("Main Cameraobj");
        GameObject* cam = b.create("Main Camera", rig);
        cam->setTag("MainCamera");
        cam->transform().setLocalPosition({0.0f, 40.0f, -25.0f});
        // The pitch aims at the origin: from 40 up and 25 back, atan(40 / 25) is about 58 degrees.
        cam->transform().setLocalEulerAngles({58.0f, 0.0f, 0.0f});
        cam->addComponent<engine::Camera>()->fieldOfView = 50.0f;

        GameObject* canvas = uibuild::canvas(b, "Canvas", 0);
        uibuild::stretch(b, canvas, "txt");
        GameObject* goldBar = uibuild::rect(b, canvas, "goldbar", {0, 1}, {230, -90}, {380, 96});
        uibuild::text(uibuild::rect(b, goldBar, "goldtext", {0.5f, 0.5f}, {40, 0}, {260, 80}), "0",
                      54, {1, 1, 1, 1});
        GameObject* expBar = uibuild::rect(b, canvas, "expbar", {0.5f, 1}, {0, -190}, {760, 40});
        // Leaves a margin of 6 on each side of the bar: 760 - 12 = 748 wide and 40 - 12 = 28 high.
        GameObject* fill = uibuild::rect(b, expBar, "value", {0, 0.5f}, {6, 0}, {748, 28});
        uibuild::image(fill, "pill", {0.35f, 0.85f, 1.0f, 1.0f});
        uibuild::canvas(b, "soulcanvas", 1);

        GameObject* car = b.create("player");
        car->setTag("Player");
        car->transform().setLocalPosition(playerAt);
        auto* box = car->addComponent<engine::BoxCollider>();
        box->size = {2.2f, 1.6f, 4.4f};
        // Half the height of 1.6, so the box rests on the car's origin instead of reaching below
        // it.
        box->center = {0, 0.8f, 0};
        car->addComponent<engine::Rigidbody>()->isKinematic = true;
        auto* info = car->addComponent<Carinfo>();
        auto* splat = car->addComponent<engine::AudioSource>();
        splat->setClip("splat");
        info->hitzombiesAudioSource = splat;

        GameObject* enemy = b.create("Enemy");
        enemy->setTag("car");
        enemy->transform().setLocalPosition(playerAt + Vec3(30.0f, 0.0f, 0.0f));
        enemy->addComponent<engine::BoxCollider>()->size = {2.2f, 1.6f, 4.4f};
        enemy->addComponent<engine::Rigidbody>()->isKinematic = true;
        enemy->addComponent<Carinfo>();

        GameObject* game = addZombieSpawner(b, maxzombie, poolSize);
        // Must follow addZombieSpawner, which creates the pool as children of the spawner. Only
        // the Zombie component is switched off, so the spawner can still show these objects and
        // count them.
        if (!zombiesWalk)
            for (const auto& z : game->children())
                z->getComponent<Zombie>()->setEnabled(false);

        // Connects Gold to the text and fill image built earlier, so this block has to stay after
        // the canvas part.
        if (withGold) {
            auto* g = goldBar->addComponent<Gold>();
            g->text = goldBar->findChild("goldtext")->getComponent<engine::ui::Text>();
            g->imagevalue = fill->getComponent<engine::ui::Image>();
            auto* anim = goldBar->addComponent<engine::Animator>();
            anim->addState("gold", 0.25f)
                .key("", engine::AnimatedProperty::LocalScale, 0.1f, {1.2f, 1.2f, 1, 0});
            g->animator = anim;
        }
    }
};
