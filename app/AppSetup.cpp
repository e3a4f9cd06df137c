#include "app/AppSetup.h"

#include "engine/ui/UiQueries.h"

void configureScriptRunner(ScriptRunner& runner) {
    ScriptRunner::UiHooks hooks;
    hooks.screenCenter = [](engine::GameObject& o) { return engine::ui::screenCenterOf(o); };
    hooks.typeInto = [](engine::GameObject& o, std::string_view text) {
        return engine::ui::typeInto(o, text);
    };
    runner.setUiHooks(std::move(hooks));
}
