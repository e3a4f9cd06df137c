#pragma once
// What must hold in any match, whatever the player does, checked while the demo (and
// the soak, which plays the demo under the sanitizers) runs:
//  - gold, the match earnings, the kill counters, the match counter, the gold counter
//    and every car's experience are never negative (they saturate, never wrap);
//  - the zombie pool keeps its size: zombies are shown and hidden, never created or
//    destroyed during a match;
//  - the player's car stays on the road (never more than a unit below it);
//  - when the match scene is left, nothing of it stays behind.
// Each broken rule is noted once, with what was seen. The checks ask the classes' own
// rosters (Gold, Carinfo, PlayerC, CreateZombie), never walk the world, so they are
// cheap enough for every frame.

#include <string>
#include <vector>

#include "engine/core/Engine.h"

class MatchChecks {
public:
    // After the match scene's first frame: takes the zombie pool's size.
    void begin();
    // Once a frame while the match runs.
    void everyFrame();
    // Right before the match scene is left: remembers every object of it.
    void beforeSceneSwitch();
    // Once the next scene is in: every remembered object must be gone.
    void afterSceneSwitch();

    const std::vector<std::string>& broken() const { return m_broken; }

private:
    void note(std::string rule, std::string seen);

    int m_poolSize = -1;
    std::vector<engine::Handle<engine::GameObject>> m_sceneObjects;
    std::vector<std::string> m_rules;  // the rules already broken, so each is noted once
    std::vector<std::string> m_broken;
};
