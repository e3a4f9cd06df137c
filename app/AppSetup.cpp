#include "app/AppSetup.h"

#include "engine/audio/AudioSystem.h"
#include "engine/input/Input.h"
#include "engine/nav/Navigation.h"
#include "engine/physics/Physics.h"
#include "engine/render/Renderer.h"
#include "engine/ui/UiQueries.h"
#include "engine/ui/UiSystem.h"

void installEngineSubsystems(engine::Engine& engine, const AppOptions& options) {
    // Input comes first: every later subsystem reads this frame's pointer state.
    engine.addSubsystem(std::make_unique<engine::Input>());
    engine::Physics::install(engine);
    engine::Navigation::install(engine);
    // The UI reads this frame's pointer, so it comes after Input.
    engine::ui::UiSystem::Options uiOptions;
    uiOptions.drawEachFrame = !options.headless;
    engine::ui::UiSystem* ui = engine::ui::UiSystem::install(engine, uiOptions);
    // The window draws the UI's list over the scene; headless runs draw nothing.
    if (!options.headless)
        engine::Renderer::install(engine)->setOverlaySource([ui] { return &ui->drawList(); });
    // Headless runs count plays on a null device; the window gets the sound card
    // (or the null device, with a warning, when there is none).
    engine::AudioSystem::install(engine, options.headless ? engine::AudioBackend::Null : engine::AudioBackend::Sdl);
}

void configureScriptRunner(ScriptRunner& runner) {
    ScriptRunner::UiHooks hooks;
    hooks.screenCenter = [](engine::GameObject& o) { return engine::ui::screenCenterOf(o); };
    hooks.typeInto = [](engine::GameObject& o, std::string_view text) { return engine::ui::typeInto(o, text); };
    runner.setUiHooks(std::move(hooks));
}
