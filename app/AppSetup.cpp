/*
 * Hands the script runner its UI access as two callbacks into engine::ui, and builds the per-frame
 * callback that opens the key-binding page.
 */
#include "app/AppSetup.h"

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/ui/UiQueries.h"
#include "game/menus/KeyBindingPage.h"

void configureScriptRunner(ScriptRunner& runner) {
    ScriptRunner::UiHooks hooks;
    hooks.screenCenter = [](engine::GameObject& o) { return engine::ui::screenCenterOf(o); };
    hooks.typeInto = [](engine::GameObject& o, std::string_view text) {
        return engine::ui::typeInto(o, text);
    };
    runner.setUiHooks(std::move(hooks));
}

std::function<void()> keysPageOpener() {
    return [opened = false]() mutable {
        if (opened) return;
        if (engine::GameObject* canvas = engine::find("Canvas");
            canvas && canvas->activeInHierarchy()) {
            // A null result leaves `opened` false, so the next frame tries again.
            opened = openKeyBindingPage(*canvas, nullptr) != nullptr;
        }
    };
}
