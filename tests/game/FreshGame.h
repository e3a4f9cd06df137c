#pragma once
// A new run of the game for a test: a new engine, headless with the subsystems in
// `set`, and the game's content registered. A new engine is a clean world by itself
// (its services, knobs, haptic counts, data folder, lock, faults, date and scene are
// its own); the player's record (Playerinfo) is the one piece of the game that lives
// for the whole process, and this is the one place where a test puts it back to a
// fresh process's values.

#include <memory>

#include "engine/core/Engine.h"
#include "engine/setup/Subsystems.h"
#include "game/GameContent.h"
#include "game/progress/Playerinfo.h"

namespace testsupport {

// The record at a fresh process's values. freshGame() starts with it; a test that
// plays several runs on one engine (a table of cases, a restart) calls it between
// them.
inline Playerinfo& freshRecord() {
    Playerinfo::resetForTests();
    return Playerinfo::Instance();
}

inline std::unique_ptr<engine::Engine> freshGame(engine::SubsystemSet set = {},
                                                 engine::Engine::Options options = {}) {
    freshRecord();
    registerGameContent();
    auto eng = std::make_unique<engine::Engine>(options);
    engine::installHeadless(*eng, set);
    return eng;
}

}  // namespace testsupport
