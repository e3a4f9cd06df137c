#include "game/diagnostics/DemoMatch.h"

#include <fmt/format.h>

#include <algorithm>
#include <fstream>
#include <functional>
#include <map>
#include <ostream>
#include <sstream>
#include <vector>

#include "engine/core/Saturate.h"
#include "engine/core/Storage.h"
#include "engine/input/Input.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiQueries.h"
#include "game/SceneNames.h"
#include "game/diagnostics/Autopilot.h"
#include "game/diagnostics/MatchChecks.h"
#include "game/match/Carinfo.h"
#include "game/match/PlayerC.h"
#include "game/match/Timedown.h"
#include "game/menus/Cardview.h"
#include "game/menus/Startview.h"
#include "game/menus/gameover.h"
#include "game/menus/reborn.h"
#include "game/progress/Playerinfo.h"

namespace {

constexpr float kFrameSeconds = 1.0f / 60.0f;
constexpr long kFramesPerMatch = 60L * 60 * 3;

std::string ordinal(int n) {
    const char* suffix = "th";
    if (n % 100 < 11 || n % 100 > 13) {
        if (n % 10 == 1) suffix = "st";
        if (n % 10 == 2) suffix = "nd";
        if (n % 10 == 3) suffix = "rd";
    }
    return fmt::format("{}{}", n, suffix);
}

// The demo's hands and eyes: frames, waits and presses on the shown UI.
class DemoFrames {
public:
    DemoFrames(engine::Engine& e, long maxFrames, std::function<bool()> step)
        : m_engine(e), m_limit(maxFrames), m_step(std::move(step)) {}

    bool outOfTime() const { return m_frames >= m_limit || m_engine.quitRequested() || m_closed; }
    long frames() const { return m_frames; }

    void frame() {
        if (m_step)
            m_closed = !m_step() || m_closed;
        else
            m_engine.runFrame(kFrameSeconds);
        ++m_frames;
        if (m_onFrame) m_onFrame();
    }
    // Runs frames until `done` holds; false when the time ran out first.
    bool waitFor(const std::function<bool()>& done, long maxFrames) {
        for (long i = 0; i < maxFrames; ++i) {
            if (done()) return true;
            if (outOfTime()) return false;
            frame();
        }
        return done();
    }
    void wait(long n) {
        for (long i = 0; i < n && !outOfTime(); ++i)
            frame();
    }
    // Presses and releases the pointer on the centre of a shown control, as a finger.
    bool press(engine::GameObject* control) {
        engine::Input* input = engine::Input::get();
        if (!control || !input) return false;
        const auto centre = engine::ui::screenCenterOf(*control);
        if (!centre) return false;
        input->pointerDown(*centre);
        frame();
        input->pointerUp(*centre);
        frame();
        return true;
    }
    void onFrame(std::function<void()> fn) { m_onFrame = std::move(fn); }

private:
    engine::Engine& m_engine;
    long m_limit;
    long m_frames = 0;
    std::function<bool()> m_step;
    bool m_closed = false;  // the window the demo plays in was closed
    std::function<void()> m_onFrame;
};

engine::GameObject* shownButton(const engine::Handle<engine::ui::Button>& h) {
    engine::ui::Button* b = h.get();
    return b && b->gameObject().activeInHierarchy() && b->interactable ? &b->gameObject() : nullptr;
}

// What the demo waits for, asked of the classes' own rosters: the waits run every
// frame, and a walk of the whole world each time would cost more than the frame.
Startview* menu() {
    return Startview::roster.firstShown();
}

// The driver of the player's car ("player") while the car is shown, else nullptr.
PlayerC* shownDriver() {
    return PlayerC::roster.firstShown();
}

// In the menu: a card at 600 gold, the free video upgrades, then the cheapest
// upgrades the gold can pay for. Returns what it did, in words.
std::string shop(DemoFrames& p) {
    std::vector<std::string> did;
    Playerinfo& r = Playerinfo::Instance();
    Startview* m = menu();
    if (!m) return "";
    if (r.gold >= Cardview::kDrawPrice) {
        const auto before = r.skinlist.size();
        if (p.press(shownButton(m->casesbutton))) {
            auto* cards = engine::world().findObjectOfType<Cardview>();
            if (cards && p.press(shownButton(cards->buymoney))) {
                did.push_back(r.skinlist.size() > before
                                  ? fmt::format("drew skin {} (new)", r.skinlist.back())
                                  : "drew a skin it had");
                if (engine::GameObject* ok = engine::find("Canvas/caseview/card/close"))
                    p.press(ok);
            }
            if (engine::GameObject* close = engine::find("Canvas/casesview/card/close"))
                p.press(close);
        }
    }
    struct Upgrade {
        const char* word;
        engine::Handle<engine::ui::Button> Startview::*gold;
        engine::Handle<engine::ui::Button> Startview::*video;
        int Playerinfo::*level;
    };
    const Upgrade upgrades[] = {
        {"power", &Startview::power, &Startview::powervideo, &Playerinfo::power},
        {"speed", &Startview::speed, &Startview::speedvideo, &Playerinfo::speed},
        {"earning", &Startview::earning, &Startview::earningvideo, &Playerinfo::earning}};
    for (const Upgrade& u : upgrades) {
        engine::GameObject* video = shownButton(m->*u.video);
        if (!video) continue;
        const int level = r.*u.level;
        p.press(video);
        if (p.waitFor([&] { return r.*u.level > level; }, 60 * 20))
            did.push_back(fmt::format("free {} by video", u.word));
    }
    // Cheapest first, so the three stay level; reported as "power 2 to 4".
    std::map<std::string, std::pair<int, int>> bought;
    for (int guard = 0; guard < 200; ++guard) {
        const Upgrade* cheapest = nullptr;
        for (const Upgrade& u : upgrades)
            if (r.gold >= Startview::price(r.*u.level) &&
                (!cheapest || r.*u.level < r.*cheapest->level))
                cheapest = &u;
        if (!cheapest) break;
        const int from = r.*cheapest->level;
        if (!p.press(shownButton(m->*cheapest->gold))) break;
        auto [it, fresh] = bought.try_emplace(cheapest->word, from, from);
        it->second.second = r.*cheapest->level;
    }
    for (const Upgrade& u : upgrades)
        if (auto it = bought.find(u.word); it != bought.end())
            did.push_back(fmt::format("{} {} to {}", u.word, it->second.first, it->second.second));
    std::string words;
    for (const auto& d : did)
        words += (words.empty() ? "" : ", ") + d;
    return words.empty() ? "nothing" : words;
}

// How the player's car died, read at the moment it did.
std::string deathOf(engine::GameObject* car) {
    const auto* mine = car->getComponent<Carinfo>();
    for (engine::GameObject* rival : engine::findObjectsWithTag("car")) {
        const auto* theirs = rival->getComponent<Carinfo>();
        const float d = glm::distance(rival->transform().position(), car->transform().position());
        const float reach = 6.0f * std::max(rival->transform().localScale().x, 1.0f);
        if (theirs && mine && theirs->level > mine->level && d < reach)
            return "rammed by a stronger rival";
    }
    return "caught by the roaming explosion";
}

// Counts the design events of the analytics file by their text's prefix (the text
// up to the first ':' that a number follows: "Main_Click:Start:17" counts as
// "Main_Click:Start:", "Over_GameOver:17:2" as "Over_GameOver:").
std::map<std::string, int> analyticsByPrefix() {
    std::map<std::string, int> counts;
    const auto text = engine::Storage::readFile("analytics.jsonl");
    if (!text) return counts;
    std::istringstream lines(*text);
    std::string line;
    while (std::getline(lines, line)) {
        const engine::Json j = engine::Json::parse(line, nullptr, false);
        if (j.is_discarded() || j.value("sdk", "") != "analytics") continue;
        const std::string name = j.value("name", "");
        std::size_t cut = std::string::npos;
        for (std::size_t i = 0; i + 1 < name.size() && cut == std::string::npos; ++i)
            if (name[i] == ':' &&
                (std::isdigit(static_cast<unsigned char>(name[i + 1])) || name[i + 1] == '-'))
                cut = i + 1;
        ++counts[name.substr(0, cut)];
    }
    return counts;
}

}  // namespace

std::map<std::string, int> analyticsEventsByKind() {
    return analyticsByPrefix();
}

void switchAutopilot(bool on) {
    if (engine::Input* input = engine::Input::get())
        input->feedMarker(on ? kAutopilotOn : kAutopilotOff);
    if (on) {
        engine::createObject("Autopilot")->addComponent<Autopilot>();
    } else if (engine::GameObject* pilot = engine::find("Autopilot")) {
        engine::destroy(pilot);
    }
}

int runDemoMatch(engine::Engine& engine, std::ostream& out, long maxFrames, int matches,
                 std::function<bool()> step) {
    if (!engine::SceneRegistry::findScene(names::kSplashScene)) {
        out << "demo: the splash scene is missing from this build\n";
        return 1;
    }
    const long limit = maxFrames >= 0 ? maxFrames : kFramesPerMatch * std::max(matches, 1);
    DemoFrames p(engine, limit, std::move(step));
    engine::loadSceneHeard(engine, names::kSplashScene);
    out << "=== Crush Derby demo match ===\n";
    if (!p.waitFor([] { return menu() != nullptr; }, 60 * 10)) {
        out << "the menu never came\n";
        return p.outOfTime() ? 0 : 1;
    }
    p.wait(2);  // the save is read and the menu shown
    const Playerinfo& r = Playerinfo::Instance();
    out << fmt::format("start: {} gold, power {}, speed {}, earning {}, {} skin{} owned\n", r.gold,
                       r.power, r.speed, r.earning, r.skinlist.size(),
                       r.skinlist.size() == 1 ? "" : "s");

    int played = 0;
    MatchChecks checks;
    bool inMatch = false;
    p.onFrame([&] {
        if (inMatch) checks.everyFrame();
    });
    for (int k = 1; k <= matches && !p.outOfTime(); ++k) {
        const std::string shopping = shop(p);
        out << fmt::format("menu {}: {}\n", k, shopping);
        // Start; on every third start an interstitial comes first, and a start the
        // interstitial could not serve needs a second press.
        for (int tries = 0;
             tries < 2 && engine.activeSceneName() != names::kMatchScene && !p.outOfTime();
             ++tries) {
            if (Startview* m = menu()) p.press(shownButton(m->start));
            p.waitFor([&] { return engine.activeSceneName() == names::kMatchScene; }, 60 * 20);
        }
        if (engine.activeSceneName() != names::kMatchScene) break;

        switchAutopilot(true);
        checks.begin();
        inMatch = true;
        const Playerinfo before = r;
        std::string death;
        bool revived = false;
        double startedAt = engine.time().time;
        long lastLine = p.frames();
        auto results = [] { return gameover::roster.firstShown(); };
        p.waitFor(
            [&] {
                const PlayerC* driver = shownDriver();
                engine::GameObject* car = driver ? &driver->gameObject() : nullptr;
                if (driver && driver->isdead && death.empty()) death = deathOf(car);
                if (p.frames() - lastLine >= 60 * 30 && car) {
                    lastLine = p.frames();
                    if (const auto* info = car->getComponent<Carinfo>())
                        out << fmt::format(
                            "    {:>3.0f} s  level {}, {} experience, {} gold this match\n",
                            engine.time().time - startedAt, info->level, info->exp, r.current);
                }
                // The revive offer: take it when a video can pay for it.
                if (reborn* offer = reborn::roster.firstShown(); offer && !revived) {
                    revived = true;
                    if (engine::GameObject* yes = shownButton(offer->brebron)) p.press(yes);
                    // The video plays; the offer ends with the revive or runs out.
                    p.waitFor([] { return reborn::roster.firstShown() == nullptr; }, 60 * 20);
                    const PlayerC* alive = shownDriver();
                    if (alive && !alive->isdead) {
                        out << fmt::format("    revived after a video (the car was {})\n", death);
                        death.clear();
                    }
                }
                return results() != nullptr;
            },
            kFramesPerMatch);
        // The match is over: the results rank the cars by marking each one placed
        // (its experience set to -999), so the match's rules are checked no further.
        inMatch = false;
        gameover* panel = results();
        if (!panel) {
            const PlayerC* driver = PlayerC::roster.first();
            const auto* info = driver ? driver->getComponent<Carinfo>() : nullptr;
            out << fmt::format(
                "match {}: stopped after {:.0f} s, level {} with {} experience, {} gold this "
                "match\n",
                k, engine.time().time - startedAt, info ? info->level : 0, info ? info->exp : 0,
                r.current);
            break;
        }
        switchAutopilot(false);
        p.wait(30);  // the end plays out; the results show
        // What the results pay, as they work it out: in 64 bits (three times half a
        // huge earning does not fit 32), then held at the 32-bit limit.
        const std::int64_t plain = r.current / 2;
        const std::int64_t goldBefore = r.gold;
        // Read now: the results panel goes with the match scene.
        const int place = panel ? panel->place : 0;
        bool tripled = false;
        // The results leave the match: nothing of it may stay behind.
        inMatch = false;
        checks.beforeSceneSwitch();
        if (engine::GameObject* video = shownButton(panel->video)) {
            p.press(video);
            tripled =
                p.waitFor([&] { return engine.activeSceneName() == names::kMenuScene; }, 60 * 20);
        }
        if (!tripled) {
            // Looked up again: a video that closed late may have left the match already.
            if (gameover* still = results()) p.press(shownButton(still->back));
            p.waitFor([&] { return menu() != nullptr; }, 60 * 5);
        }
        p.wait(2);
        checks.afterSceneSwitch();
        ++played;
        const int paid = engine::saturateToInt(tripled ? plain * 3 : plain);
        const std::int64_t milestones = r.gold - goldBefore - paid;
        out << fmt::format(
            "match {}: {} of 8 ({}), {:.0f} s; paid {} gold{}{}; gold now {}; power {}, speed {}, "
            "earning {}; {} skin{} owned\n",
            k, ordinal(place), death.empty() ? "the countdown ran out" : death,
            engine.time().time - startedAt, paid, tripled ? " (tripled after a video)" : "",
            milestones > 0 ? fmt::format(" + {} for kill milestones", milestones) : "", r.gold,
            r.power, r.speed, r.earning, r.skinlist.size(), r.skinlist.size() == 1 ? "" : "s");
        out << fmt::format("  kills this match: {} zombies, {} buildings, {} rival cars\n",
                           r.killzombies - before.killzombies, r.killbuilds - before.killbuilds,
                           r.killcars - before.killcars);
    }

    out << fmt::format("played {} match{} in {:.0f} s of game time; saved: {}\n", played,
                       played == 1 ? "" : "es", engine.time().time,
                       engine::Storage::readFile("data.txt").value_or("(nothing)"));
    out << "analytics events, by kind:\n";
    for (const auto& [prefix, n] : analyticsByPrefix())
        out << fmt::format("  {:>4}  {}\n", n, prefix);
    // scripts/soak looks for these lines; a broken rule fails the run.
    for (const std::string& rule : checks.broken())
        out << "invariant broken: " << rule << "\n";
    return checks.broken().empty() ? 0 : 1;
}
