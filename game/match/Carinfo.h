#pragma once
// The stats of every car in the match, the player's and each rival's: level,
// experience, forward speed, ramming strength and driver name. A car gains
// experience when it is credited with a kill (it listens to the four `dead` events)
// and, for rivals, a small random amount every second; fixed thresholds turn
// experience into levels, each making the car faster, stronger and bigger.
// The names in this file are the game's own (see CONTRIBUTING.md): keep their spelling.

#include <string>

#include "engine/core/Engine.h"
#include "engine/core/Roster.h"
#include "game/match/DeadEvent.h"
#include "game/match/Wreck.h"

namespace engine {
class AudioSource;
}
class PSScale;

class Carinfo : public engine::Component {
public:
    int atk = 10;   // ramming strength; buildings take it as damage. +70 a level
    int level = 1;  // 1 to 8; the higher level wins when cars collide
    int speed = 5;  // forward speed, world units a second. +2 a level
    int exp = 0;    // experience gained in this match
    std::string name;
    // Raised by deadfunc when a car is destroyed by another car.
    static inline DeadEvent dead;
    engine::Template levelup;     // "levelup"
    engine::Template levelupprb;  // "leveluptxt"
    engine::Handle<PSScale> left;
    engine::Handle<PSScale> right;
    int expfirst = 0;   // rivals: experience a second, inclusive lower bound
    int expsecond = 0;  // exclusive upper bound
    engine::Template warningprb;
    engine::Handle<engine::AudioSource> audioSource;
    engine::Handle<engine::AudioSource> hitzombiesAudioSource;
    // The player's car: what wrecked it last (the revive offer and the results say it).
    // Set where the car dies; None while it has never been wrecked.
    Wreck wreck;

    // Every woken car, shown or hidden (the player's and the rivals').
    static inline engine::Roster<Carinfo> roster;

    // Level 8 is the top.
    static constexpr int kTopLevel = 8;

    void Awake() override;
    void Start() override;
    void OnDisable() override;
    void OnDestroy() override;

    // The listener on the four `dead` events: only the credited car gains.
    void addexp(engine::GameObject* go, int getexp, engine::GameObject* deadgo);
    // Called on a car destroyed by another car (`go`).
    void deadfunc(engine::GameObject* go);
    // The player's car ran over a zombie: a medium haptic and the run-over sound.
    void playzombiessound();
    // The car-against-car rule, on every car, each side of a pair on its own: the car
    // of higher level destroys the other (a rival is flung away and explodes, the
    // player's car dies); equal levels destroy nothing; the player's car bumping a
    // car that is not a rival gets a warning. In Carinfo_collision.cpp.
    void OnCollisionEnter(const engine::Collision& collision) override;

    void reflect(engine::Fields& f) override;

private:
    engine::Routine expup();
    void subscribe();
    void unsubscribe();
    void levelUpOnce(engine::GameObject* deadgo);

    bool m_subscribed = false;
};
