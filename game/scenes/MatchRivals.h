#pragma once
// The rival cars of the match scene: "Enemyarr" with seven cars named "Enemy" and
// tagged "car", each with its stats, its navigation agent, its driving AI and a
// "carlist" of models to show one of. Also wires the player's car for car bumps and
// registers the warning popup "warningprb" the bumps show.

#include "engine/core/Scenes.h"

struct ArenaLayout;

// Registers "warningprb" by name (once, at start-up).
void registerRivalTemplates();
// Adds the rivals to the match being built; `playerCar` is the scene object "player".
void addRivals(engine::SceneBuilder& b, engine::GameObject* playerCar);

// The scene settings of the rivals.
struct RivalSettings {
    static constexpr int kCount = 7;
    // Skins the rivals drive: the everyday cars and the racers (0-13); the show cars
    // stay the player's prize. The last one of the list is never drawn.
    static constexpr int kFirstSkin = 0;
    static constexpr int kSkinCount = 14;
    static constexpr float kAcceleration = 14.0f;   // world units per second squared
    static constexpr float kAngularSpeed = 200.0f;  // degrees per second
    static constexpr float kAgentRadius = 1.6f;     // for steering round each other
};
