#include "game/diagnostics/DemoMatch.h"

#include <fmt/format.h>

#include <ostream>

#include "game/diagnostics/Autopilot.h"
#include "game/match/Carinfo.h"
#include "game/match/PlayerC.h"
#include "game/progress/Playerinfo.h"

namespace {

constexpr float kFrameSeconds = 1.0f / 60.0f;

// How the match ended, as far as the scene shows it.
std::string ending(const PlayerC* driver, long frames, long maxFrames) {
    if (driver && driver->isdead) return "the player's car was destroyed";
    const engine::GameObject* results = engine::find("Canvas/gameover", true);
    if (results && results->activeSelf()) return "the results panel opened";
    if (frames >= maxFrames) return fmt::format("the demo stopped after {:.0f} s", frames * kFrameSeconds);
    return "the game asked to quit";
}

}  // namespace

int runDemoMatch(engine::Engine& engine, std::ostream& out, long maxFrames) {
    if (!engine.loadSceneNow("SA_Demo")) {
        out << "demo: the match scene is missing from this build\n";
        return 1;
    }
    engine::createObject("Autopilot")->addComponent<Autopilot>();

    long frames = 0;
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
        if (endFrames < 0 && over()) endFrames = frames;
        if (endFrames >= 0 && frames - endFrames >= 90) break;
    }

    const engine::GameObject* car = engine::find("player", true);
    const auto* info = car ? car->getComponent<Carinfo>() : nullptr;
    const auto* driver = car ? car->getComponent<PlayerC>() : nullptr;
    const auto* pilot = engine::world().findObjectOfType<Autopilot>(true);
    const Playerinfo& record = Playerinfo::Instance();

    out << "=== Crush Derby demo match ===\n";
    out << fmt::format("played        {:.1f} s of game time ({} frames)\n", engine.time().time, frames);
    out << fmt::format("ended because {}\n", ending(driver, frames, maxFrames));
    if (pilot)
        out << fmt::format("driven        {:.0f} units, {} crossings reached\n", pilot->distanceDriven,
                           pilot->waypointsReached);
    if (info)
        out << fmt::format("player car    \"{}\" level {} with {} experience, speed {}, strength {}\n", info->name,
                           info->level, info->exp, info->speed, info->atk);
    out << fmt::format("kills         {} zombies, {} buildings, {} cars (all time)\n", record.killzombies,
                       record.killbuilds, record.killcars);
    out << fmt::format("earnings      current {} (pays {} gold)\n", record.current, record.current / 2);
    return 0;
}
