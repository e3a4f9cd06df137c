#pragma once
// The match's zombies and gold: the spawner "game" with its pool of hidden zombies,
// the gold counter on "Canvas/goldbar", and the templates they use ("soul", the
// three blood decals "SA_Prop_Bloodstain_18/19/20", "goldtxt", "killnumtxt").

#include "engine/core/Scenes.h"
#include "game/world/ArenaLayout.h"

struct ZombieSettings {
    // Zombies out at once from the steady spawner and the opening wave: enough that
    // the streets around the car are never empty, few enough to steer between.
    static constexpr int kMaxZombie = 60;
    // Each collapsing building releases three on top of the cap.
    static constexpr int kPerBuilding = 3;
    // The pool holds every zombie that can be out at once, so it never runs dry
    // unless explosions take zombies out of the cycle.
    static int poolSize(const ArenaLayout& layout) {
        return kMaxZombie + kPerBuilding * static_cast<int>(layout.buildings.size());
    }
};

// Adds the spawner and its pool, and puts the gold counter on the HUD's "goldbar"
// (the canvas "Canvas" must be built already).
void addMatchZombies(engine::SceneBuilder& b, const ArenaLayout& layout);

// The spawner object "game" with `poolSize` hidden zombies under it, each with its
// trigger, its (idle) navigation agent, `Zombie` and the shared model.
engine::GameObject* addZombieSpawner(engine::SceneBuilder& b, int maxzombie, int poolSize);

// Registers the templates above by name.
void registerZombieTemplates();
