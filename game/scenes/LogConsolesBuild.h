#pragma once
// The two on-screen log consoles a scene can carry for testing on a device: the
// latest errors along the bottom of the screen (DebugerView) and the full log console
// that the backquote key or a gamepad's back button opens (ErrorDisplay).

#include "engine/core/Scenes.h"

void addLogConsoles(engine::SceneBuilder& b);
