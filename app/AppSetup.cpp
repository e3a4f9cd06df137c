#include "app/AppSetup.h"

#include "engine/input/Input.h"

#ifdef HAS_CRUSH_AUDIO
#include "engine/audio/AudioSystem.h"
#endif

void installEngineSubsystems(engine::Engine& engine, const AppOptions& options) {
    // Input comes first: every later subsystem reads this frame's pointer state.
    engine.addSubsystem(std::make_unique<engine::Input>());
#ifdef HAS_CRUSH_AUDIO
    // Headless runs count plays on a null device; the window gets the sound card
    // (or the null device, with a warning, when there is none).
    engine::AudioSystem::install(engine, options.headless ? engine::AudioBackend::Null : engine::AudioBackend::Sdl);
#else
    (void)options;
#endif
}

void configureScriptRunner(ScriptRunner& /*runner*/) {}
