#include "game/scenes/LogConsolesBuild.h"

#include "game/diagnostics/DebugerView.h"
#include "game/diagnostics/ErrorDisplay.h"
#include "game/scenes/UiBuild.h"

void addLogConsoles(engine::SceneBuilder& b) {
    // Over every other canvas; the error lines sit low, clear of the HUD at the top and the banner
    // at the bottom.
    engine::GameObject* canvas = uibuild::canvas(b, "DebugCanvas", 100);
    engine::GameObject* area =
        uibuild::rect(b, canvas, "errors", {0.5f, 0.0f}, {0, 340}, {1040, 300});
    auto* text = uibuild::text(area, "", 28, {1.0f, 0.35f, 0.3f, 1.0f},
                               engine::ui::TextAnchor::LowerLeft, false);
    text->raycastTarget = false;
    canvas->addComponent<DebugerView>()->ContentTex = text;
    canvas->addComponent<ErrorDisplay>();
}
