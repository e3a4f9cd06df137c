#pragma once
// The match countdown: shows the remaining time as "mm:ss", a large number over the
// arena during the last ten seconds, and opens the results panel when the time is
// up. It ticks on scaled game time, so a time scale of 0 holds it; the death of the
// player's car does not stop it, but the results panel opening does (within the
// second, before the next tick).
// The names in this file are the game's own (see CONTRIBUTING.md): keep their spelling.

#include "engine/core/Engine.h"

namespace engine::ui {
class Text;
}

class Timedown : public engine::Component {
public:
    engine::Handle<engine::ui::Text> text;  // "mm:ss"
    int time = 0;                           // remaining seconds; the scene sets the match length
    engine::Handle<engine::GameObject> gameoverview;  // results panel, shown when the time is up
    engine::Handle<engine::GameObject> Countdown;     // large number (a Text), last ten seconds
    bool isover = false;                              // the time ran out

    // The count starts as soon as the object exists.
    void Awake() override;
    void reflect(engine::Fields& f) override;

private:
    engine::Routine Cal();
    void show();
    bool resultsShown() const;
};
