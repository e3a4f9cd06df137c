#include "app/AppSetup.h"

#include "engine/input/Input.h"

#ifdef HAS_CRUSH_AUDIO
#include "engine/audio/AudioSystem.h"
#endif
#ifdef HAS_CRUSH_PHYSICS
#include "engine/physics/Physics.h"
#endif
#ifdef HAS_CRUSH_NAV
#include "engine/nav/Navigation.h"
#endif
#ifdef HAS_CRUSH_UI
#include "engine/ui/UiQueries.h"
#include "engine/ui/UiSystem.h"
#endif
#ifdef HAS_CRUSH_RENDER
#include "engine/render/Renderer.h"
#endif
#ifdef HAS_CRUSH_SDK
#include "engine/sdk/AdScreen.h"
#include "engine/sdk/SdkSystem.h"
#endif

void installEngineSubsystems(engine::Engine& engine, const AppOptions& options) {
    // Input comes first: every later subsystem reads this frame's pointer state.
    engine.addSubsystem(std::make_unique<engine::Input>());
#ifdef HAS_CRUSH_SDK
    // The simulated ad services right after Input: a shown ad takes the input before
    // the UI and the game see it.
    engine::SdkSystem::install(engine, {options.headless});
#endif
#ifdef HAS_CRUSH_PHYSICS
    engine::Physics::install(engine);
#endif
#ifdef HAS_CRUSH_NAV
    engine::Navigation::install(engine);
#endif
#ifdef HAS_CRUSH_UI
    // The UI reads this frame's pointer, so it comes after Input.
    engine::ui::UiSystem::Options uiOptions;
    uiOptions.drawEachFrame = !options.headless;
    engine::ui::UiSystem* ui = engine::ui::UiSystem::install(engine, uiOptions);
#endif
#if defined(HAS_CRUSH_RENDER) && defined(HAS_CRUSH_UI)
    // The window draws the UI's list over the scene; headless runs draw nothing.
    if (!options.headless)
        engine::Renderer::install(engine)->setOverlaySource([ui] {
#ifdef HAS_CRUSH_SDK
            // A shown ad and the banner strip lie over the game's UI.
            return engine::AdScreen::drawOver(&ui->drawList());
#else
            return &ui->drawList();
#endif
        });
#endif
#ifdef HAS_CRUSH_AUDIO
    // Headless runs count plays on a null device; the window gets the sound card
    // (or the null device, with a warning, when there is none).
    engine::AudioSystem::install(engine, options.headless ? engine::AudioBackend::Null : engine::AudioBackend::Sdl);
#else
    (void)options;
#endif
}

void configureScriptRunner(ScriptRunner& runner) {
#ifdef HAS_CRUSH_UI
    ScriptRunner::UiHooks hooks;
    hooks.screenCenter = [](engine::GameObject& o) { return engine::ui::screenCenterOf(o); };
    hooks.typeInto = [](engine::GameObject& o, std::string_view text) { return engine::ui::typeInto(o, text); };
    runner.setUiHooks(std::move(hooks));
#else
    (void)runner;
#endif
}
