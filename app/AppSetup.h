#pragma once
// Wiring shared by the headless and windowed runners: which engine subsystems a run
// gets, the game's content, and the UI services the script runner needs.

#include "app/AppOptions.h"
#include "app/ScriptRunner.h"
#include "engine/core/Engine.h"

// Adds input, physics, navigation, UI and audio (a null audio device when headless).
// The windowed runner adds the renderer itself.
void installEngineSubsystems(engine::Engine& engine, const AppOptions& options);

// Gives the script runner the UI's click and typing services.
void configureScriptRunner(ScriptRunner& runner);
