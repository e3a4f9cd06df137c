// The zombie spawner: the opening wave, steady spawning and its two placement rules,
// the cap, and the three zombies of a collapsing building.

#include <algorithm>
#include <cmath>
#include <vector>

#include "tests/game/world/ZombieFixture.h"

namespace {

class SpawnerTest : public ZombieFixture {
protected:
    int warningsAbout(std::string_view word) {
        int n = 0;
        for (const std::string& line : engine::Log::takeCaptured())
            if (line.starts_with("warning [zombies]") && line.find(word) != std::string::npos) ++n;
        return n;
    }
    // The match with `cap` zombies at most from a pool of `pool` standing ones, run until
    // the cap is out (half a second).
    void loadAtTheCap(int cap, int pool) {
        maxzombie = cap;
        poolSize = pool;
        zombiesWalk = false;
        load();
        seconds(0.5f);
        ASSERT_EQ(spawner->zombienum, cap);
    }
};

bool isWhole(float v) {
    return v == std::floor(v);
}

TEST_F(SpawnerTest, ZombiesLandInTheSquareOrOnTheNearRingTowardTheCentre) {
    // The car stands a little off the ground so the two rules can be told apart: the
    // square puts zombies at height 0, the ring at the car's height.
    playerAt = {-10.0f, 0.5f, 30.0f};
    maxzombie = 200;
    poolSize = 200;
    zombiesWalk = false;
    load();
    seconds(20.0f);  // 50 from the wave, about 100 from steady spawning

    int ring = 0, square = 0;
    for (GameObject* z : outZombies()) {
        const Vec3 p = z->transform().position();
        ASSERT_TRUE(isWhole(p.x) && isWhole(p.z)) << p.x << ", " << p.z;
        if (p.y == 0.5f) {
            ++ring;
            EXPECT_GE(p.x, 5.0f);
            EXPECT_LE(p.x, 14.0f);
            EXPECT_GE(p.z, 6.0f);
            EXPECT_LE(p.z, 15.0f);
        } else {
            ++square;
            EXPECT_EQ(p.y, 0.0f);
            EXPECT_GE(p.x, -50.0f);
            EXPECT_LE(p.x, 29.0f);
            EXPECT_GE(p.z, -10.0f);
            EXPECT_LE(p.z, 69.0f);
        }
        const float yaw = z->transform().localEulerAngles().y;
        EXPECT_TRUE(yaw >= -0.01f && yaw < 359.0f);
        EXPECT_TRUE(z->getComponent<engine::NavMeshAgent>()->enabled());
    }
    EXPECT_EQ(ring + square, spawner->zombienum);
    // 6 in 10 of the steady spawns take the ring; the wave always takes the square.
    EXPECT_GT(ring, 40);
    EXPECT_GT(square, 70);
}

TEST_F(SpawnerTest, TheWaveAndSteadySpawningFillTheCapAndStopThere) {
    maxzombie = 8;
    poolSize = 20;
    zombiesWalk = false;
    load();
    EXPECT_EQ(spawner->zombienum, 2) << "both routines take a zombie in the very first frame";
    frames(10);
    EXPECT_EQ(spawner->zombienum, 8);
    seconds(2.0f);
    EXPECT_EQ(spawner->zombienum, 8);
    EXPECT_EQ(spawner->zombieapool.size(), 12u);
    EXPECT_EQ(spawner->zombiealist.size(), 8u);
}

TEST_F(SpawnerTest, ACollapseAtTheCapStillReleasesThreeAndSpawningWaits) {
    ASSERT_NO_FATAL_FAILURE(loadAtTheCap(6, 12));

    const Vec3 building{20.0f, 1.0f, -15.0f};
    spawner->createbuildzombie(building);
    EXPECT_EQ(spawner->zombienum, 9);
    for (std::size_t i = 6; i < 9; ++i) {
        GameObject* z = spawner->zombiealist[i].get();
        const Vec3 p = z->transform().position();
        EXPECT_TRUE(z->activeSelf());
        EXPECT_LE(std::abs(p.x - building.x), 2.0f);
        EXPECT_LE(std::abs(p.z - building.z), 2.0f);
        EXPECT_EQ(p.y, building.y);
    }

    // Four zombies go: 5 are out, below the cap, and exactly one more is shown.
    seconds(1.0f);
    EXPECT_EQ(spawner->zombienum, 9);
    for (int i = 0; i < 4; ++i) {
        GameObject* z = spawner->zombiealist.front().get();
        z->setActive(false);
        Zombie::dead.raise(nullptr, 0, z);
    }
    EXPECT_EQ(spawner->zombienum, 5);
    seconds(1.0f);
    EXPECT_EQ(spawner->zombienum, 6);
}

TEST_F(SpawnerTest, ACollapseWithAnEmptyPoolCompletesAndSkipsTheMissingZombies) {
    ASSERT_NO_FATAL_FAILURE(loadAtTheCap(4, 5));
    (void)engine::Log::takeCaptured();

    spawner->createbuildzombie({0.0f, 0.0f, 0.0f});  // one zombie left for three
    EXPECT_EQ(spawner->zombienum, 5);
    EXPECT_TRUE(spawner->zombieapool.empty());
    spawner->createbuildzombie({5.0f, 0.0f, 5.0f});  // none left
    EXPECT_EQ(spawner->zombienum, 5);
    EXPECT_EQ(warningsAbout("empty"), 1) << "an empty pool is reported once";

    // A zombie that comes back can be shown again.
    GameObject* z = spawner->zombiealist.front().get();
    z->setActive(false);
    Zombie::dead.raise(nullptr, 0, z);
    spawner->createbuildzombie({5.0f, 0.0f, 5.0f});
    EXPECT_EQ(spawner->zombienum, 5);
    EXPECT_TRUE(z->activeSelf());
}

TEST_F(SpawnerTest, TheOpeningWaveShowsFiftyEvenWhenTheCapHoldsItBack) {
    maxzombie = 30;
    poolSize = 60;
    zombiesWalk = false;
    load();
    seconds(1.0f);
    ASSERT_EQ(spawner->zombienum, 30);
    // Free slots one at a time: each is filled within a frame until the wave has
    // shown 50, after which only steady spawning (every 0.2 s) fills them.
    int shown = 30;
    while (shown < 60) {
        GameObject* z = spawner->zombiealist.front().get();
        z->setActive(false);
        Zombie::dead.raise(nullptr, 0, z);
        frames(1);
        if (spawner->zombienum == 30) ++shown;
        if (shown >= 50) break;
    }
    EXPECT_GE(shown, 50);
    // The wave is done now: a freed slot waits for the next steady step.
    for (int i = 0; i < 3; ++i) {
        GameObject* z = spawner->zombiealist.front().get();
        z->setActive(false);
        Zombie::dead.raise(nullptr, 0, z);
    }
    frames(1);
    EXPECT_LT(spawner->zombienum, 30);
}

TEST_F(SpawnerTest, ZombiesComingBackInAnyOrderLeaveTheOthersOutAndJoinThePoolInThatOrder) {
    ASSERT_NO_FATAL_FAILURE(loadAtTheCap(10, 16));
    std::vector<GameObject*> out;
    for (const auto& h : spawner->zombiealist)
        out.push_back(h.get());
    // The last one out, the first, one from the middle, twice the same one, and one that
    // was never let out: each counts once, and only if it was out.
    const std::vector<GameObject*> back = {out[9], out[0], out[4], out[4], out[6]};
    GameObject* stranger = spawner->zombieapool.front().get();
    std::vector<GameObject*> returned;
    for (GameObject* z : back) {
        z->setActive(false);
        Zombie::dead.raise(nullptr, 0, z);
        if (std::find(returned.begin(), returned.end(), z) == returned.end()) returned.push_back(z);
    }
    Zombie::dead.raise(nullptr, 0, stranger);
    EXPECT_EQ(spawner->zombienum, 6);
    ASSERT_EQ(spawner->zombiealist.size(), 6u);
    std::vector<GameObject*> stillOut;
    for (const auto& h : spawner->zombiealist)
        stillOut.push_back(h.get());
    std::vector<GameObject*> expectedOut = out;
    for (GameObject* z : returned)
        std::erase(expectedOut, z);
    std::sort(stillOut.begin(), stillOut.end());
    std::sort(expectedOut.begin(), expectedOut.end());
    EXPECT_EQ(stillOut, expectedOut);
    // Returned ones wait at the back of the pool, in the order they came back.
    const auto& pool = spawner->zombieapool;
    ASSERT_GE(pool.size(), returned.size());
    for (std::size_t i = 0; i < returned.size(); ++i)
        EXPECT_EQ(pool[pool.size() - returned.size() + i].get(), returned[i]);
    // Spawning fills the cap again from the pool.
    seconds(1.0f);
    EXPECT_EQ(spawner->zombienum, 10);
}

}  // namespace
