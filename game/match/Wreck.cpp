/*
 * Words the recorded cause as a translated sentence.
 */
#include "game/match/Wreck.h"

#include <fmt/format.h>

#include "engine/core/Language.h"

std::string Wreck::text() const {
    switch (cause) {
        case Cause::Rammed:
            // Translation picks the pattern at run time, so fmt cannot check its placeholders at
            // compile time.
            return fmt::format(fmt::runtime(engine::tr("Rammed by {} (LV {})")), by, level);
        case Cause::Explosion:
            return engine::tr("Caught in the explosion");
        case Cause::TimeUp:
            return engine::tr("Time's up");
        case Cause::None:
            break;
    }
    return {};
}
