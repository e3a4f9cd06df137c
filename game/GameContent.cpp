#include "game/GameContent.h"

// Each subsystem adds its scenes, templates and script hooks here as it arrives.
void registerGameContent() {}
