/*
 * Watches a running match for broken rules and collects them as text. begin takes the zombie count
 * that everyFrame later compares against, so it has to run first. beforeSceneSwitch and
 * afterSceneSwitch work as a pair around leaving the scene, sharing a list of handles. Every
 * finding goes through note, which keeps the first sighting of each rule.
 */
#include "game/diagnostics/MatchChecks.h"

#include <fmt/format.h>

#include <algorithm>

#include "game/match/Carinfo.h"
#include "game/match/Gold.h"
#include "game/match/PlayerC.h"
#include "game/progress/Playerinfo.h"
#include "game/world/CreateZombie.h"

namespace {

// The zombies under the spawner, hidden or not.
int zombieCount() {
    const CreateZombie* spawner = CreateZombie::roster.first();
    // With no spawner the count is -1, which differs from an empty pool's 0. If it is missing both
    // at the start and later, -1 equals -1 and the pool rule holds.
    if (!spawner) return -1;
    int n = 0;
    for (const auto& child : spawner->gameObject().children())
        n += child->compareTag("zombie");
    return n;
}

// Persistence is read from the topmost ancestor, so a child of a persistent root counts as
// surviving whatever its own flag says.
bool survivesLoads(const engine::GameObject& o) {
    const engine::GameObject* root = &o;
    while (root->parent())
        root = root->parent();
    return root->persistent();
}

}  // namespace

void MatchChecks::note(std::string rule, std::string seen) {
    // Rules are matched by their exact text, so changing values belong in `seen`: a number inside
    // `rule` would make a new entry each frame.
    if (std::find(m_rules.begin(), m_rules.end(), rule) != m_rules.end()) return;
    // Formatted before the push below, which moves `rule` away.
    m_broken.push_back(fmt::format("{}: {}", rule, seen));
    m_rules.push_back(std::move(rule));
}

void MatchChecks::begin() {
    m_poolSize = zombieCount();
}

void MatchChecks::everyFrame() {
    const Playerinfo& r = Playerinfo::Instance();
    const std::pair<const char*, int> counters[] = {{"gold", r.gold},
                                                    {"current", r.current},
                                                    {"killzombies", r.killzombies},
                                                    {"killbuilds", r.killbuilds},
                                                    {"killcars", r.killcars},
                                                    {"playidx", r.playidx}};
    // The counter's name is part of the rule, so a negative gold and a negative killcars are noted
    // separately.
    for (const auto& [name, value] : counters)
        if (value < 0)
            note(fmt::format("Playerinfo {} is never negative", name), std::to_string(value));
    Gold::roster.forEach([&](const Gold& gold) {
        if (gold.Number < 0)
            note("the gold counter is never negative", std::to_string(gold.Number));
    });
    Carinfo::roster.forEach([&](const Carinfo& car) {
        if (car.exp < 0)
            note("a car's experience is never negative",
                 fmt::format("{} has {}", car.name, car.exp));
    });
    // Nothing in the match lifts the player's car off the road or sinks it: a car
    // found below it has fallen through (a simulated body without its collider).
    if (const PlayerC* driver = PlayerC::roster.firstShown()) {
        const engine::GameObject* car = &driver->gameObject();
        if (car->transform().position().y < -1.0f)
            note("the player's car stays on the road",
                 fmt::format("at height {:.1f}", car->transform().position().y));
    }

    const int zombies = zombieCount();
    if (zombies != m_poolSize)
        note("the zombie pool keeps its size",
             fmt::format("{} zombies, {} at the start", zombies, m_poolSize));
}

void MatchChecks::beforeSceneSwitch() {
    // Drops the handles of the previous match, as one checker serves several matches in a row.
    m_sceneObjects.clear();
    engine::world().forEachObject([&](engine::GameObject& o) {
        if (!survivesLoads(o)) m_sceneObjects.emplace_back(&o);
    });
}

void MatchChecks::afterSceneSwitch() {
    int left = 0;
    std::string first;
    // Handles rather than raw pointers let a destroyed object read as null here; the first one
    // still alive lends its name to the note.
    for (const auto& handle : m_sceneObjects)
        if (const engine::GameObject* o = handle.get())
            if (left++ == 0) first = o->name();
    if (left > 0)
        note("nothing of the match stays after the scene switch",
             fmt::format("{} objects left, \"{}\" among them", left, first));
}
