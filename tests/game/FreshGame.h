#pragma once
// A new run of the game for a test: a new engine, headless with the subsystems in
// `set`, and the game's content registered. A new engine is a clean world by itself
// (its services, knobs and scene are its own); the player's record (Playerinfo) is
// the one piece of the game that lives for the whole process, and this is where a
// test's run puts it back to a fresh process's values.

#include <memory>

#include "engine/core/Engine.h"
#include "engine/setup/Subsystems.h"
#include "game/GameContent.h"
#include "game/progress/Playerinfo.h"

namespace testsupport {

inline std::unique_ptr<engine::Engine> freshGame(engine::SubsystemSet set = {},
                                                 engine::Engine::Options options = {}) {
    Playerinfo::resetForTests();
    registerGameContent();
    auto eng = std::make_unique<engine::Engine>(options);
    engine::installHeadless(*eng, set);
    return eng;
}

}  // namespace testsupport
