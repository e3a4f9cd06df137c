#include "game/GameContent.h"

#include "engine/core/Records.h"
#include "game/progress/Playerinfo.h"

// Each subsystem adds its scenes, templates and script hooks here as it arrives.
void registerGameContent() {
    engine::registerRecord("Playerinfo",
                           [](engine::Fields& f) { Playerinfo::Instance().reflect(f); });
}
