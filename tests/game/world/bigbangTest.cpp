// The roaming explosion: shows 20 to 69 s in near the player's car, takes out what it
// touches without any death event, and hands the player's car over to the end panels
// one second after catching it.
#include "engine/render/Animator.h"
#include "engine/setup/Subsystems.h"
#include "game/GameContent.h"
#include "game/SceneNames.h"
#include "game/world/bigbang.h"
#include "tests/game/world/WorldFixture.h"

namespace {

using engine::Vec3;

// Exercises the roaming explosion, mostly in a small scene where it waits at z = -500, far from
// the arena, with its animator off. Tests either let its drawn delay run out or move its trigger
// volume onto a target and run frames so that the contact is reported. They then check what was
// switched off, which panel opened and that no death event or reward came with it. The last test
// swaps in a fresh engine and plays the real match scene instead.
class bigbangTest : public WorldFixture {
protected:
    void load() {
        engine::SceneRegistry::registerScene("bang_fixture", [](engine::SceneBuilder& b) {
            addArena(b);
            engine::GameObject* o = b.create("bigbang");
            o->transform().setLocalPosition({0, 0, -500});
            o->addComponent<engine::Rigidbody>()->isKinematic = true;
            auto* volume = o->addComponent<engine::BoxCollider>();
            volume->isTrigger = true;
            volume->size = {6, 6, 6};
            o->addComponent<engine::Animator>()->setEnabled(false);
            auto* bang = o->addComponent<bigbang>();
            // Relies on `addArena` creating the player's car as the first root; the panels below
            // are found by name, so their order does not matter.
            bang->player = b.roots()[0].get();
            for (auto& root : b.roots()) {
                if (root->name() == "gameover") bang->gameoverview = root.get();
                if (root->name() == "rebornview") bang->rebronview = root.get();
            }
        });
        ASSERT_TRUE(eng->loadSceneNow("bang_fixture"));
        frames(1);
        // Fetched again on each load, since tests call `load()` in loops and the previous scene's
        // component must not be used.
        bang = obj("bigbang")->getComponent<bigbang>();
    }
    void moveBangTo(Vec3 at) {
        obj("bigbang")->transform().setPosition(at);
        frames(2);
    }
    bigbang* bang = nullptr;
};

TEST_F(bigbangTest, ItShowsAfterItsDrawnDelayWithinFortyUnitsOfThePlayersCar) {
    for (std::uint64_t seed : {1u, 2u, 3u, 4u}) {
        SCOPED_TRACE(seed);
        // The seed must be set before `load()`, because the delay is already drawn when it
        // returns.
        eng->setSeed(seed);
        load();
        ASSERT_GE(bang->time, 20);
        ASSERT_LT(bang->time, 70);
        obj("player")->transform().setPosition({10, 1.5f, -20});
        // For a delay of 20 this runs 1197 frames, 1198 with the one in `load()`, just short of
        // the 1200 due; the five frames further down pass that mark.
        frames(bang->time * 60 - 3);
        EXPECT_EQ(obj("bigbang")->transform().position(), Vec3(0, 0, -500));
        EXPECT_FALSE(bang->anim->enabled());
        frames(5);
        EXPECT_TRUE(bang->anim->enabled());
        const Vec3 p = obj("bigbang")->transform().position();
        EXPECT_EQ(p.y, 1.5f);
        // The limit holds per axis, not as a distance: with the car at x = 10 and z = -20, x may
        // lie from -29 to 50 and z from -59 to 20.
        EXPECT_GE(p.x - 10, -39.0f);
        EXPECT_LE(p.x - 10, 40.0f);
        EXPECT_GE(p.z + 20, -39.0f);
        EXPECT_LE(p.z + 20, 40.0f);
    }
}

TEST_F(bigbangTest, RivalsBuildingsAndZombiesJustVanish) {
    load();
    for (const char* name : {"Enemy", "build", "zombie"}) {
        SCOPED_TRACE(name);
        moveBangTo(obj(name)->transform().position());
        EXPECT_FALSE(obj(name)->activeSelf());
    }
    EXPECT_EQ(deadEvents, 0);
    EXPECT_EQ(Playerinfo::Instance().killbuilds, 0);
    EXPECT_EQ(obj("player")->getComponent<Carinfo>()->exp, 0);
    EXPECT_TRUE(obj("player")->activeSelf());
}

TEST_F(bigbangTest, ThePlayersCarIsDisabledAndOneSecondLaterAPanelOpens) {
    for (bool reborn : {false, true}) {
        SCOPED_TRACE(reborn);
        Playerinfo::Instance().isreborn = reborn;
        load();
        moveBangTo({0, 0, 0});
        engine::GameObject* car = obj("player");
        EXPECT_TRUE(car->getComponent<PlayerC>()->isdead);
        EXPECT_FALSE(car->getComponent<engine::BoxCollider>()->enabled());
        EXPECT_FALSE(car->findChild("Carlist")->activeSelf());
        EXPECT_TRUE(car->activeSelf());
        // With the two frames in `moveBangTo` this makes 57, still under one second; ten more make
        // 67, and the panel must be open.
        frames(55);
        EXPECT_FALSE(obj("gameover")->activeSelf());
        EXPECT_FALSE(obj("rebornview")->activeSelf());
        frames(10);
        EXPECT_EQ(obj("gameover")->activeSelf(), !reborn);
        EXPECT_EQ(obj("rebornview")->activeSelf(), reborn);
        EXPECT_EQ(deadEvents, 0);
    }
}

// The match's own explosion: its animation catches the car early and removes the
// explosion only after the hand-off has opened the results.
TEST_F(bigbangTest, TheMatchExplosionRemovesItselfOnlyAfterTheHandOff) {
    // The old engine is destroyed first; assigning the new one directly would build it while the
    // old one still existed.
    eng.reset();
    eng = std::make_unique<engine::Engine>();
    engine::installHeadless(*eng);
    registerGameContent();
    ASSERT_TRUE(eng->loadSceneNow(names::kMatchScene));
    frames(2);
    engine::GameObject* explosion = obj("bigbang");
    ASSERT_NE(explosion, nullptr);
    // A handle can be tested after the object is destroyed, which the raw pointer cannot.
    engine::Handle<engine::GameObject> alive = explosion;
    // Show it on the car at once, as its delayed move would.
    explosion->transform().setPosition(obj("player")->transform().position());
    explosion->getComponent<bigbang>()->anim->setEnabled(true);
    frames(3);
    ASSERT_TRUE(obj("player")->getComponent<PlayerC>()->isdead);
    // The car was caught within the three frames before, so 62 more cover the full second of the
    // hand-off.
    frames(62);
    EXPECT_TRUE(obj("gameover")->activeSelf());
    EXPECT_TRUE(alive);
    frames(180);
    EXPECT_FALSE(alive);  // "des" at the end of the animation
}

}  // namespace
