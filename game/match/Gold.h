#pragma once
// The match screen's gold counter. Every kill credited to the player's car (it
// listens to the four `dead` events) raises the in-match counter `Number` by the
// amount times 1 + 0.02 × earning (truncated) and the match earnings
// Playerinfo::current by the amount times earning + 1, pops the counter, and, for a
// zombie, floats a "+ 3" popup from where it died and a "KILL10" popup at every
// tenth. Kills by rivals, and zombies that wander off, pay nothing.
//
// Every frame it also draws the experience bar: `Number` follows the player's car
// experience, so the bar is the share of the current level already done.
// The names in this file are the game's own (see CONTRIBUTING.md): keep their spelling.

#include "engine/core/Engine.h"
#include "engine/core/Roster.h"

namespace engine {
class Animator;
namespace ui {
class Image;
class Text;
}  // namespace ui
}  // namespace engine

class Gold : public engine::Component {
public:
    int Number = 0;                                // gold counter shown in the match
    engine::Handle<engine::ui::Text> text;         // scene setting: shows Number
    engine::Handle<engine::Animator> animator;     // on this object; "gold" plays at each kill
    engine::Handle<engine::ui::Image> imagevalue;  // scene setting: the experience bar's fill
    int value = 0;                                 // experience into the current level
    int targetexp = 0;                             // experience span of the current level
    int killnum = 0;              // zombies run over by the player's car in this match
    engine::Template goldtxtprb;  // "goldtxt", child text "gold"
    engine::Template killtxtprb;  // "killnumtxt", child text "killnum"

    static constexpr float kGoldPopupSeconds = 3.0f;  // the gold popup is removed after this

    // Every woken counter, shown or hidden, for the match's checks.
    static inline engine::Roster<Gold> roster;

    void Awake() override;
    void Start() override;
    void OnDisable() override;
    void OnDestroy() override;
    void Update() override;

    // The listener on the four `dead` events.
    void addgold(engine::GameObject* go, int num, engine::GameObject* deadgo);

    void reflect(engine::Fields& f) override;

private:
    void showZombiePopups(engine::GameObject& zombie, int num);
    bool m_subscribed = false;
};
