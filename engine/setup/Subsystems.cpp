#include "engine/setup/Subsystems.h"

#include "engine/audio/AudioSystem.h"
#include "engine/input/Input.h"
#include "engine/nav/Navigation.h"
#include "engine/physics/Physics.h"
#include "engine/render/Renderer.h"
#include "engine/sdk/AdScreen.h"
#include "engine/sdk/SdkSystem.h"
#include "engine/ui/UiSystem.h"

namespace engine {

Subsystems installSubsystems(Engine& engine, Face face, SubsystemSet set) {
    const bool windowed = face == Face::Windowed;
    Subsystems out;
    if (set.input) out.input = &Input::install(engine);
    // The simulated platform services right after input: a shown ad takes the
    // pointer and the keys before the UI and the game see them.
    if (set.sdk) out.sdk = SdkSystem::install(engine, {.headless = !windowed});
    if (set.physics) out.physics = &Physics::install(engine);
    if (set.navigation) out.navigation = &Navigation::install(engine);
    if (set.ui) {
        ui::UiSystem::Options options;
        options.drawEachFrame = windowed;
        out.ui = &ui::UiSystem::install(engine, std::move(options));
    }
    if (windowed) {
        out.renderer = &Renderer::install(engine);
        if (ui::UiSystem* ui = out.ui)
            // A shown ad and the banner strip lie over the game's UI.
            out.renderer->setOverlaySource([ui] { return AdScreen::drawOver(&ui->drawList()); });
        // The debug view shows what physics, navigation and the scene's components have
        // to show.
        out.renderer->setDebugDrawSource(
            [&engine, physics = out.physics, navigation = out.navigation](DebugDraw& draw) {
                if (physics) physics->debugDraw(draw);
                if (navigation) navigation->debugDraw(draw);
                engine.world().debugDraw(draw);
            });
    }
    if (set.audio)
        out.audio =
            &AudioSystem::install(engine, windowed ? AudioBackend::Sdl : AudioBackend::Null);
    return out;
}

}  // namespace engine
