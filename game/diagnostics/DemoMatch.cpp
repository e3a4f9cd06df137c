#include "game/diagnostics/DemoMatch.h"

#include <fmt/format.h>

#include <ostream>

#include <algorithm>
#include <vector>

#include "game/diagnostics/Autopilot.h"
#include "game/diagnostics/MatchChecks.h"
#include "game/match/Carinfo.h"
#include "game/match/Gold.h"
#include "game/match/PlayerC.h"
#include "game/match/Timedown.h"
#include "game/progress/Playerinfo.h"

namespace {

constexpr float kFrameSeconds = 1.0f / 60.0f;

// What the kill counters of the record held when the match began.
struct Counters {
    int zombies = 0, buildings = 0, cars = 0;
    static Counters now() {
        const Playerinfo& r = Playerinfo::Instance();
        return {r.killzombies, r.killbuilds, r.killcars};
    }
};

}  // namespace

int runDemoMatch(engine::Engine& engine, std::ostream& out, long maxFrames) {
    if (!engine.loadSceneNow("SA_Demo")) {
        out << "demo: the match scene is missing from this build\n";
        return 1;
    }
    engine::createObject("Autopilot")->addComponent<Autopilot>();
    engine.runFrame(kFrameSeconds);  // the save is read in the first frame
    const Counters before = Counters::now();
    MatchChecks checks;
    checks.begin();

    long frames = 1;
    // How the player's car died, seen at the moment it did.
    std::string death;
    auto over = [&] {
        const auto* car = engine::find("player");
        const auto* driver = car ? car->getComponent<PlayerC>() : nullptr;
        const engine::GameObject* results = engine::find("Canvas/gameover", true);
        const engine::GameObject* revive = engine::find("Canvas/rebornview", true);
        const bool panel = (results && results->activeSelf()) || (revive && revive->activeSelf());
        return engine.quitRequested() || panel || (driver && driver->isdead);
    };
    // A death or the results panel ends the match; let the end play out for a moment.
    long endFrames = -1;
    while (frames < maxFrames) {
        engine.runFrame(kFrameSeconds);
        ++frames;
        checks.everyFrame();
        if (frames % 600 == 0) {
            // A line every ten seconds, so a reader can follow the match.
            const engine::GameObject* car = engine::find("player", true);
            const auto* info = car ? car->getComponent<Carinfo>() : nullptr;
            const auto* pilot = engine::world().findObjectOfType<Autopilot>(true);
            if (car && info && pilot) {
                const engine::Vec3 p = car->transform().position();
                const engine::Vec3 g = pilot->goal();
                out << fmt::format("  {:>4.0f} s  car at ({:>6.1f}, {:>6.1f}) heading for ({:>6.1f}, {:>6.1f}), level {}, {} exp\n",
                                   engine.time().time, p.x, p.z, g.x, g.z, info->level, info->exp);
            }
        }
        if (death.empty()) {
            const auto* car = engine::find("player");
            const auto* driver = car ? car->getComponent<PlayerC>() : nullptr;
            if (driver && driver->isdead) {
                // A ram needs a stronger rival touching the car; otherwise it was the
                // roaming explosion.
                const auto* mine = car->getComponent<Carinfo>();
                bool rammed = false;
                for (engine::GameObject* rival : engine::findObjectsWithTag("car")) {
                    const auto* theirs = rival->getComponent<Carinfo>();
                    const float d = glm::distance(rival->transform().position(), car->transform().position());
                    const float reach = 6.0f * std::max(rival->transform().localScale().x, 1.0f);
                    if (theirs && mine && theirs->level > mine->level && d < reach) rammed = true;
                }
                death = rammed ? "rammed by a stronger rival" : "caught by the roaming explosion";
            }
        }
        if (endFrames < 0 && over()) endFrames = frames;
        if (endFrames >= 0 && frames - endFrames >= 90) break;
    }

    const engine::GameObject* car = engine::find("player", true);
    const auto* info = car ? car->getComponent<Carinfo>() : nullptr;
    const auto* pilot = engine::world().findObjectOfType<Autopilot>(true);
    const auto* timer = engine::world().findObjectOfType<Timedown>(true);
    const auto* gold = engine::world().findObjectOfType<Gold>(true);
    const Playerinfo& record = Playerinfo::Instance();
    const Counters after = Counters::now();

    std::string ending;
    if (!death.empty()) ending = "the player's car was " + death;
    else if (timer && timer->isover) ending = "the countdown ran out";
    else if (frames >= maxFrames) ending = fmt::format("the demo stopped after {:.0f} s", frames * kFrameSeconds);
    else ending = "the game asked to quit";

    out << "=== Crush Derby demo match ===\n";
    out << fmt::format("played        {:.1f} s of game time ({} frames)\n", engine.time().time, frames);
    out << fmt::format("ended because {}\n", ending);
    if (pilot)
        out << fmt::format("driven        {:.0f} units, {} crossings reached\n", pilot->distanceDriven,
                           pilot->waypointsReached);
    if (info)
        out << fmt::format("player car    \"{}\" level {} with {} experience, speed {}, strength {}\n", info->name,
                           info->level, info->exp, info->speed, info->atk);
    out << fmt::format("kills         {} zombies, {} buildings, {} rival cars\n", after.zombies - before.zombies,
                       after.buildings - before.buildings, after.cars - before.cars);
    if (gold) out << fmt::format("gold counter  {}\n", gold->Number);
    out << fmt::format("earnings      current {} (the results pay {} gold)\n", record.current, record.current / 2);

    // The ranking by experience, as the results panel orders it.
    std::vector<const Carinfo*> cars;
    engine::world().forEachObject([&](engine::GameObject& o) {
        if (o.compareTag("Player") || o.compareTag("car"))
            if (const auto* c = o.getComponent<Carinfo>()) cars.push_back(c);
    });
    std::stable_sort(cars.begin(), cars.end(), [](const Carinfo* a, const Carinfo* b) { return a->exp > b->exp; });
    out << "ranking\n";
    for (std::size_t i = 0; i < cars.size(); ++i) {
        const bool wrecked = !cars[i]->gameObject().activeInHierarchy();
        out << fmt::format("  {}. {:<18} level {}  {:>5} exp{}{}\n", i + 1, cars[i]->name, cars[i]->level, cars[i]->exp,
                           cars[i]->gameObject().compareTag("Player") ? "  (you)" : "", wrecked ? "  (wrecked)" : "");
    }

    // The match is left as the results panel leaves it, and must leave nothing behind.
    checks.beforeSceneSwitch();
    const char* next = engine::SceneRegistry::findScene("levelup") ? "levelup" : "SA_Demo";
    if (engine.loadSceneNow(next)) {
        engine.runFrame(kFrameSeconds);
        checks.afterSceneSwitch();
    }
    for (const std::string& rule : checks.broken())
        out << "invariant broken: " << rule << "\n";
    return checks.broken().empty() ? 0 : 1;
}
