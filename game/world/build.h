#pragma once
// A destructible building of the match. Every ram by a car takes hit points equal to
// the car's ramming strength, shows a health bar for 500 physics steps and pushes the
// car back (freezing the player's car, halting a rival, for 0.3 s). At zero the
// building collapses: three zombies run out, a dust cloud bursts, the body is flung
// into the air and removed 4 seconds later.
// The names in this file are the game's own (see CONTRIBUTING.md): keep their spelling.

#include "engine/core/Engine.h"
#include "engine/core/Roster.h"
#include "game/match/DeadEvent.h"

class CreateZombie;
namespace engine {
class Rigidbody;
}
namespace engine::ui {
class RectTransform;
}

class build : public engine::Component {
public:
    // Listened to by the gold counter and the cars; nothing raises it, so buildings
    // reward only the all-time count of buildings brought down.
    static inline DeadEvent& dead = deaths::building;
    int hp = 100;  // hit points (a scene setting)
    int maxhp = 0;
    engine::Handle<engine::GameObject> hpimage;  // the health bar while shown
    engine::Handle<CreateZombie> createZombie;
    engine::Template hpprb;                    // "hp"
    int time = 0;                              // physics steps since the bar was made
    engine::Handle<engine::GameObject> value;  // the bar's fill
    engine::Handle<engine::Rigidbody> rigidbody;
    engine::Template buildeffprb;  // "buildeff"

    // The bar goes this many physics steps after it was made.
    static constexpr int kBarSteps = 500;

    // Every woken building, standing or collapsing, until it is removed.
    static inline engine::Roster<build> roster;

    void Awake() override;
    void Start() override;
    void OnDestroy() override;
    void Update() override;
    void FixedUpdate() override;
    void OnCollisionEnter(const engine::Collision& collision) override;
    void reflect(engine::Fields& f) override;

private:
    void collapse(engine::GameObject& by);
    void showHealth();

    // The match canvas the health bar is placed on, looked up again only once it has
    // gone or been hidden.
    engine::Handle<engine::ui::RectTransform> m_canvas;
};
