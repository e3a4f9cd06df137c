/*
 * Closes a match: Start stops the driver, ranks the cars, fills the result rows and updates the
 * record's rank, ailevel and reward levels. The match gold in current stays unpaid until the
 * player leaves: backfunc pays half of it, while videofunc asks for a video and RewardedVideo pays
 * three times that half. Both payments clear current, save the record and load the menu. Start
 * itself does not call savedata, so its changes are stored by whichever payment follows.
 */
#include "game/menus/gameover.h"

#include <fmt/format.h>

#include "engine/core/Saturate.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"
#include "game/SceneNames.h"
#include "game/ads/Analyticsreport.h"
#include "game/match/Carinfo.h"
#include "game/match/PlayerC.h"
#include "game/match/Timedown.h"
#include "game/menus/MenuAds.h"
#include "game/menus/MenuReport.h"
#include "game/progress/Playerinfo.h"

// Repeatedly takes the car with the highest exp, which uses up the exp values: a ranked car ends
// at -999, so a second call would not find it. Null entries and cars at -99 or below are left out.
// Ties keep list order, so 30, 50, 50 ranks as second, third, first. When given, order receives
// the cars in step with the result.
std::vector<range> gameover::rankCars(const std::vector<Carinfo*>& cars,
                                      std::vector<const Carinfo*>* order) {
    std::vector<range> out;
    for (std::size_t round = 0; round < cars.size(); ++round) {
        Carinfo* best = nullptr;
        for (Carinfo* c : cars)
            if (c && c->exp > -99 && (!best || c->exp > best->exp)) best = c;
        if (!best) break;
        out.push_back({best->name, best->exp});
        if (order) order->push_back(best);
        // Takes the car out of later rounds. Its name and exp must already have been copied to the
        // result.
        best->exp = -999;
    }
    return out;
}

// Winning adds one up to 3; every other place takes two off down to 0, so 3 falls to 1 and 1 falls
// to 0.
int gameover::nextAilevel(int ailevel, int place) {
    if (place == 1) return std::min(ailevel + 1, 3);
    return std::max(ailevel - 2, 0);
}

void gameover::Awake() {
    roster.join(this);
}

void gameover::Start() {
    menuReport("Over_Show:");
    subscribeRewardedVideo(this, [this](const std::string& type) { RewardedVideo(type); });
    m_subscribed = true;
    if (engine::GameObject* z = zombie.get()) z->setActive(false);
    if (engine::GameObject* e = enemy.get()) e->setActive(false);
    PlayerC* driver = playerC.get();
    // Only the component is switched off; its object is still needed below for the Carinfo that
    // identifies the player's row.
    if (driver) driver->setEnabled(false);
    Playerinfo& r = Playerinfo::Instance();
    // Whole-number half, the same amount backfunc pays: 101 shows and pays 50.
    if (auto* t = textgold.get()) t->text = fmt::format("{}", r.current / 2);
    if (auto* b = back.get()) b->onClick.add([this] { backfunc(); }, this);
    if (auto* b = video.get()) b->onClick.add([this] { videofunc(); }, this);
    if (auto* t = textnowgold.get()) t->text = fmt::format("{}", r.gold);

    // Say how it ended: the countdown, or what wrecked the car.
    const Wreck why = endOf(driver);
    if (auto* t = title.get())
        t->text = engine::tr(why.cause == Wreck::Cause::TimeUp || why.cause == Wreck::Cause::None
                                 ? kOverTitle
                                 : kWreckedTitle);
    if (auto* t = reason.get()) t->text = why.text();

    ranking.clear();
    if (engine::GameObject* rows = name.get())
        for (const auto& row : rows->children())
            ranking.emplace_back(row.get());

    std::vector<Carinfo*> cars;
    for (const auto& c : player)
        cars.push_back(c.get());
    // The player's row is found by comparing pointers, so a rival with the same name is not
    // mistaken for the player.
    const Carinfo* mine = driver ? driver->getComponent<Carinfo>() : nullptr;
    std::vector<const Carinfo*> order;
    const std::vector<range> entries = rankCars(cars, &order);

    place = 1;
    bool found = false;
    for (std::size_t j = 0; j < ranking.size(); ++j) {
        engine::GameObject* row = ranking[j].get();
        if (!row) continue;
        // Rows beyond the last ranked car are blanked. The check also guards order, which has the
        // same length as entries.
        const bool have = j < entries.size();
        const bool self = have && mine && order[j] == mine;
        if (auto* t = row->findChild("name")
                          ? row->findChild("name")->getComponent<engine::ui::Text>()
                          : nullptr)
            t->text = have ? entries[j].name : "";
        if (auto* t = row->findChild("value")
                          ? row->findChild("value")->getComponent<engine::ui::Text>()
                          : nullptr)
            t->text = have ? fmt::format("{}", entries[j].value) : "";
        if (engine::GameObject* marker = row->findChild("self")) marker->setActive(self);
        if (self && !found) {
            place = static_cast<int>(j) + 1;
            found = true;
        }
        r.rank = engine::addSaturated(r.rank, 5);
    }
    // Has to follow the loop, which works out the place that both this step and the report use.
    r.ailevel = nextAilevel(r.ailevel, place);
    menuReportText(fmt::format("Over_GameOver:{}:{}", r.playidx, place));

    cal(r.killzombiesarr, r.killzombiesgold, r.killzombies, r.zombieslevel, "zombies");
    cal(r.killbuildsarr, r.killbuildsgold, r.killbuilds, r.buildlevel, "build");
    cal(r.killcarsarr, r.killcarsgold, r.killcars, r.carslevel, "cars");
}

// Looks at the wreck before the clock, and needs both the driver's isdead and a recorded cause to
// report one. If neither the wreck nor the clock explains the end, a default Wreck is returned.
Wreck gameover::endOf(const PlayerC* driver) const {
    const Timedown* clock = timer ? timer->getComponent<Timedown>() : nullptr;
    const Carinfo* car = driver ? driver->getComponent<Carinfo>() : nullptr;
    // A car wrecked just before the countdown ran out was still wrecked.
    if (driver && driver->isdead && car && car->wreck.cause != Wreck::Cause::None)
        return car->wreck;
    if (clock && clock->isover) return Wreck::timeUp();
    return {};
}

// Pays the reward at index level when the count is strictly above its threshold. With level 2 and
// a threshold of 50, a count of 51 pays goldarr[2] and moves the record to level 3, while 50 pays
// nothing. The level is passed by value, so one call grants at most one step, and a level past the
// last index pays nothing.
void gameover::cal(const std::array<int, 6>& Progress, const std::array<int, 6>& goldarr, int now,
                   int level, const std::string& type) {
    Playerinfo& r = Playerinfo::Instance();
    for (std::size_t i = 0; i < Progress.size(); ++i) {
        if (static_cast<int>(i) != level || Progress[i] >= now) continue;
        r.gold = engine::addSaturated(r.gold, goldarr[i]);
        // The type only chooses which level moves on, so the strings must match those passed by
        // Start.
        if (type == "zombies") r.zombieslevel = level + 1;
        if (type == "build") r.buildlevel = level + 1;
        if (type == "cars") r.carslevel = level + 1;
    }
}

void gameover::backfunc() {
    menuReportAppFirst("Over_Click:Next:");
    engine::time().timeScale = 1.0f;
    Playerinfo& r = Playerinfo::Instance();
    r.level = 1;
    // Pay before clearing current, and save before leaving, so that the stored record holds the
    // gold and no unpaid remainder.
    r.gold = engine::addSaturated(r.gold, r.current / 2);
    r.current = 0;
    r.savedata();
    engine::loadScene(names::kMenuScene);
}

// Pays nothing itself and leaves current as it is, so if no reward arrives the back button still
// pays the plain half.
void gameover::videofunc() {
    // The one text that differs between the services: no colon before the index in
    // the app event.
    Analyticsreport::design(Analyticsreport::withidx("Over_Click:GetX3Video:"));
    Analyticsreport::Socialevent(Analyticsreport::withidx("Over_Click:GetX3Video"));
    showMenuRewardedVideo("over", "GetX3Video");
}

// Halves before tripling, so the payout is three times the amount shown on the screen: 101 gives
// 50 * 3 = 150, not 151.
void gameover::RewardedVideo(const std::string&) {
    menuReport("GetX3Video_ShowSuccess:");
    Playerinfo& r = Playerinfo::Instance();
    r.level = 1;
    // Worked out in 64 bits: three times half of a large match would wrap in 32.
    r.gold = engine::addSaturated(r.gold, std::int64_t{r.current / 2} * 3);
    r.current = 0;
    r.savedata();
    engine::loadScene(names::kMenuScene);
}

// Clearing the flag makes a repeated call do nothing, which OnDestroy relies on when it calls this
// again.
void gameover::OnDisable() {
    if (m_subscribed) unsubscribeRewardedVideo(this);
    m_subscribed = false;
}

void gameover::OnDestroy() {
    OnDisable();
    roster.leave(this);
    // The click handlers hold this, so they are removed from buttons that may outlive the
    // component.
    for (auto* b : {back.get(), video.get()})
        if (b) b->onClick.remove(this);
}

void gameover::reflect(engine::Fields& f) {
    f.add("back", back)
        .add("video", video)
        .add("textgold", textgold)
        .add("textnowgold", textnowgold);
    f.add("name", name)
        .add("player", player)
        .add("zombie", zombie)
        .add("enemy", enemy)
        .add("playerC", playerC);
    f.add("ranking", ranking)
        .add("title", title)
        .add("reason", reason)
        .add("timer", timer)
        .add("place", place);
}
