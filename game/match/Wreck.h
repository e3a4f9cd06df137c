#pragma once
// What ended the player's run in a match, as the revive offer and the results say it:
// a stronger rival (its shown name and level at the moment of the crash), the roaming
// explosion, or the countdown.

#include <string>

struct Wreck {
    enum class Cause { None, Rammed, Explosion, TimeUp };

    Cause cause = Cause::None;
    std::string by;  // Rammed: the rival's shown name
    int level = 0;   // Rammed: the rival's level

    static Wreck rammedBy(std::string name, int level) {
        return {Cause::Rammed, std::move(name), level};
    }
    static Wreck explosion() { return {Cause::Explosion, {}, 0}; }
    static Wreck timeUp() { return {Cause::TimeUp, {}, 0}; }

    // "Rammed by NAME (LV n)", "Caught in the explosion", "Time's up"; empty for None.
    std::string text() const;
};
