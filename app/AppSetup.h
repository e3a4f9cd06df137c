#pragma once
// What the headless and windowed runners share beyond the engine's own wiring
// (engine/setup/Subsystems.h): the UI services the script runner needs.

#include "app/ScriptRunner.h"

// Gives the script runner the UI's click and typing services.
void configureScriptRunner(ScriptRunner& runner);
