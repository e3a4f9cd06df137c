#pragma once
// What the headless and windowed runners share beyond the engine's own wiring
// (engine/setup/Subsystems.h): the UI services the script runner needs.

#include <functional>

#include "app/ScriptRunner.h"

// Gives the script runner the UI's click and typing services.
void configureScriptRunner(ScriptRunner& runner);

// For --keys-page: called after every frame, it opens the key-binding page over the
// root object "Canvas" the first time one is shown, once.
std::function<void()> keysPageOpener();
