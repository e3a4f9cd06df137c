#include "app/AppSetup.h"

#include "engine/input/Input.h"

void installEngineSubsystems(engine::Engine& engine, const AppOptions& /*options*/) {
    // Input comes first: every later subsystem reads this frame's pointer state.
    engine.addSubsystem(std::make_unique<engine::Input>());
}

void configureScriptRunner(ScriptRunner& /*runner*/) {}
