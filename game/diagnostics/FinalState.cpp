/*
 * Takes a read-only snapshot of the current engine and the player's progress as one JSON object.
 * The cars are gathered from their roster first, in roster order, then set beside the clock,
 * scene, counters and save text.
 */
#include "game/diagnostics/FinalState.h"

#include "engine/core/Engine.h"
#include "engine/core/Storage.h"
#include "game/match/Carinfo.h"
#include "game/progress/Playerinfo.h"

engine::Json finalState() {
    engine::Engine& e = engine::Engine::current();
    engine::Json cars = engine::Json::array();
    Carinfo::roster.forEach([&](Carinfo& c) {
        const engine::Vec3 p = c.transform().position();
        cars.push_back({{"object", c.gameObject().name()},
                        {"shown", c.gameObject().activeInHierarchy()},
                        {"level", c.level},
                        {"exp", c.exp},
                        {"position", {p.x, p.y, p.z}}});
    });
    const Playerinfo& r = Playerinfo::Instance();
    // The save is the file's stored text, so it can differ from the live gold beside it; an
    // unreadable file gives an empty string.
    return {
        {"frames", e.time().frameCount},
        {"time", e.time().time},
        {"scene", e.activeSceneName()},
        {"cars", cars},
        {"gold", r.gold},
        {"goldThisMatch", r.current},
        {"kills", {{"zombies", r.killzombies}, {"buildings", r.killbuilds}, {"cars", r.killcars}}},
        {"save", engine::Storage::readFile(Playerinfo::kSaveFile).value_or("")}};
}
