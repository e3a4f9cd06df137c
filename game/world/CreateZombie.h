#pragma once
// The zombie spawner on the scene object "game". Its children are the zombie pool:
// zombies are never created or destroyed during a match, only shown, placed and
// hidden. It shows zombies around the player's car in three ways:
//  - gamestarcreate: the opening wave of 50, one a frame while fewer than
//    `maxzombie` are out, anywhere in the 80 x 80 square around the car;
//  - create: one every 0.2 seconds while fewer than `maxzombie` are out, in the
//    square (4 times in 10) or on the near ring 15 to 24 units toward the arena's
//    centre (6 times in 10);
//  - createbuildzombie: three around a collapsing building, whatever the cap.
// Every `Zombie` `dead` event puts its zombie back at the end of the pool.
//
// Every zombie lands where the player's car can reach it: a drawn point outside the
// barrier (a lawn) is pulled back inside it, and a point in a building's footprint
// or on a patch the car cannot drive to goes to the nearest reachable point of the
// walkable mesh. Without a mesh (a fixture scene) only the barrier applies.
//
// A spawn that finds the pool empty skips that zombie (logged once) and goes on; a
// collapse always completes.
// The names in this file are the game's own (see CONTRIBUTING.md): keep their spelling.

#include <unordered_map>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/core/Roster.h"

class CreateZombie : public engine::Component {
public:
    // Scene setting: the cap on zombies out for the two spawning routines.
    int maxzombie = 0;
    // Zombies taken from the pool and not yet returned.
    int zombienum = 0;
    // The free zombies, all hidden; taken from the front, returned at the back.
    std::vector<engine::Handle<engine::GameObject>> zombieapool;
    // The zombies out of the pool, in no set order (a returned one's place is taken by
    // the last one out).
    std::vector<engine::Handle<engine::GameObject>> zombiealist;
    engine::Handle<engine::GameObject> player;  // the player's car, "player"

    static constexpr int kOpeningWave = 50;
    static constexpr float kCreateEvery = 0.2f;          // seconds between steady spawns
    static constexpr float kWaveEvery = 0.01f;           // in practice once a frame
    static constexpr int kSquareHalf = 40;               // the square is [-40, 40) on x and z
    static constexpr int kRingNear = 15, kRingFar = 25;  // the ring offsets, [15, 25)
    static constexpr float kBuildSpread = 2.0f;          // collapse zombies within +-2
    // How far a drawn point may be moved onto the reachable mesh (world units): more
    // than half the widest building, so a point in any footprint finds a street.
    static constexpr float kReachSearch = 30.0f;

    // Every woken spawner, shown or hidden (one a match).
    static inline engine::Roster<CreateZombie> roster;

    void Awake() override;
    void Start() override;
    void OnDisable() override;
    void OnDestroy() override;

    // Releases three zombies around `pos` (a collapsing building), cap or not.
    void createbuildzombie(engine::Vec3 pos);
    // The listener on `Zombie` `dead`: the zombie goes back into the pool.
    void dead(engine::GameObject* go, int num, engine::GameObject* zombie);

    void reflect(engine::Fields& f) override;

private:
    engine::Routine create();
    engine::Routine gamestarcreate();
    // Shows the first free zombie and counts it out; nullptr when the pool is empty.
    engine::GameObject* take();
    // Switches the navigation agent on once the zombie is in place.
    static void release(engine::GameObject& zombie);
    void placeInSquare(engine::GameObject& zombie, engine::Vec3 car);
    // Puts the zombie at `wanted`, or at the nearest point to it the car can reach.
    void placeReachable(engine::GameObject& zombie, engine::Vec3 wanted) const;
    static void randomHeading(engine::GameObject& zombie);
    // Where `zombie` is in zombiealist, or kNotOut.
    std::size_t outIndex(const engine::GameObject& zombie);
    static constexpr std::size_t kNotOut = static_cast<std::size_t>(-1);

    // The barrier's half size (world units, on x and z), from the scene's
    // ArenaBoundary; 0 when the scene has none.
    float m_barrier = 0.0f;
    bool m_subscribed = false;
    bool m_reportedEmpty = false;
    // zombiealist's index by each zombie's handle block (alive while the list holds it).
    std::unordered_map<const void*, std::size_t> m_outAt;
};
