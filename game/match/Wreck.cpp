#include "game/match/Wreck.h"

#include <fmt/format.h>

std::string Wreck::text() const {
    switch (cause) {
        case Cause::Rammed:
            return fmt::format("Rammed by {} (LV {})", by, level);
        case Cause::Explosion:
            return "Caught in the explosion";
        case Cause::TimeUp:
            return "Time's up";
        case Cause::None:
            break;
    }
    return {};
}
