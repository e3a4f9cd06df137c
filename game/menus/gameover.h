#pragma once
// The results panel of the match, hidden until the countdown runs out or the
// player's car is wrecked (or a revive is declined). The first time it is shown it
// stops the match, ranks every car by experience, shows the payout (half of the
// match's gold), makes the rivals stronger after a win and weaker otherwise, and pays
// at most one kill milestone of each kind. "back" takes the payout to the menu; after
// a rewarded video the payout is tripled instead.
//
// The player's row is the row of the player's own car (its Carinfo), whatever the
// driver is called: a renamed driver is still found, and marked.

#include <array>
#include <string>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/core/Language.h"
#include "engine/core/Roster.h"
#include "game/match/Wreck.h"
#include "game/match/range.h"

class Carinfo;
class PlayerC;
namespace engine::ui {
class Button;
class Text;
}  // namespace engine::ui

class gameover : public engine::Component {
public:
    engine::Handle<engine::ui::Button> back;       // next: the plain payout, back to the menu
    engine::Handle<engine::ui::Button> video;      // triple the payout after a video
    engine::Handle<engine::ui::Text> textgold;     // the payout of the match
    engine::Handle<engine::ui::Text> textnowgold;  // the balance before this screen's rewards
    // The ranking rows, top first; each has the children "name", "value" and "self".
    engine::Handle<engine::GameObject> name;
    // Every car of the match; at least as many as there are rows.
    std::vector<engine::Handle<Carinfo>> player;
    engine::Handle<engine::GameObject> zombie;                // hidden when the results show
    engine::Handle<engine::GameObject> enemy;                 // hidden when the results show
    engine::Handle<PlayerC> playerC;                          // switched off when the results show
    std::vector<engine::Handle<engine::GameObject>> ranking;  // the rows, filled at first show
    // How the match ended, in words: the title says a wreck or the end of the match,
    // `reason` what wrecked the car ("Rammed by NAME (LV n)", "Caught in the
    // explosion") or "Time's up".
    engine::Handle<engine::ui::Text> title;
    engine::Handle<engine::ui::Text> reason;
    engine::Handle<engine::GameObject> timer;  // the countdown (its Timedown says a timeout)

    // The player's place of the last ranking, 1-based (1 when no row is the player's).
    int place = 1;

    static constexpr const char* kOverTitle = engine::trMark("MATCH OVER");
    static constexpr const char* kWreckedTitle = engine::trMark("WRECKED!");
    // How the match ended: the wreck of a dead car, else the countdown, else None.
    Wreck endOf(const PlayerC* driver) const;

    // Every woken results panel; the shown one is roster.firstShown().
    static inline engine::Roster<gameover> roster;

    void Awake() override;
    void Start() override;
    void OnDisable() override;
    void OnDestroy() override;

    void backfunc();
    void videofunc();
    void RewardedVideo(const std::string& videotype);
    // Pays the milestone at index `level` of one kind when `now` is above it.
    void cal(const std::array<int, 6>& Progress, const std::array<int, 6>& goldarr, int now,
             int level, const std::string& type);

    // Every car once, best experience first, the earlier car winning a tie. Each
    // picked car's exp is set to -999, as the ranking has always done; `order`
    // receives the cars in ranked order.
    static std::vector<range> rankCars(const std::vector<Carinfo*>& cars,
                                       std::vector<const Carinfo*>* order);
    // The rival difficulty after a place: +1 (at most 3) for first, else -2 (at least 0).
    static int nextAilevel(int ailevel, int place);

    void reflect(engine::Fields& f) override;

private:
    bool m_subscribed = false;
};
