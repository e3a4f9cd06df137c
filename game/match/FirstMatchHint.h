#pragma once
// The first match's hint panel: how to steer, what the label colours say, what the
// gold buys. It shows in the first match only (the desktop settings' firstMatchHintSeen,
// or an older copy's HintRecord note, which it takes over), from the
// match's start until the player's first kill (a zombie, a building or a car the
// player's car is credited with) or until `seconds` of game time have passed,
// whichever comes first; then it hides itself and notes the hint as shown. It takes
// no presses: play goes on through it.
//
// The behaviour sits on the panel itself, which starts shown.

#include "engine/core/Engine.h"

class FirstMatchHint : public engine::Component {
public:
    float seconds = 10.0f;  // how long it stays at most, seconds of game time
    float shown = 0.0f;     // how long it has been up so far (read only)

    void Start() override;
    void Update() override;
    void OnDisable() override;
    void OnDestroy() override;
    void reflect(engine::Fields& f) override;

    // Hides the panel and notes the hint as shown.
    void done();

private:
    void unsubscribe();
    bool m_subscribed = false;
};
