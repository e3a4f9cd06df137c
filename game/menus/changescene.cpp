/*
 * Prepares the rivals' pictures and names, then loads the match in a routine while Update turns
 * the operation's progress into the label. The operation kept in async links the two.
 */
#include "game/menus/changescene.h"

#include <fmt/format.h>

#include "engine/core/Language.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "game/SceneNames.h"
#include "game/progress/Playerinfo.h"

std::string changescene::progressText(float fraction) {
    // The translated format is known only at run time, so it has to bypass the compile-time format
    // check.
    return fmt::format(fmt::runtime(engine::tr("LOADING...{}%")),
                       static_cast<int>(fraction * 100.0f));
}

void changescene::Start() {
    // Adding the built-in names means the list is never empty when an index is drawn from it
    // below.
    for (const char* n : kRivalNames)
        namelist.emplace_back(n);
    const int pictures = std::min<int>(8, static_cast<int>(resouresicon.size()));
    for (const auto& slot : icon) {
        // The draw does not depend on how many sprites exist: with 5 sprites, a draw of 5 or more
        // keeps the slot's present picture.
        const int k = engine::random().range(0, 8);
        if (engine::ui::Image* img = slot.get(); img && k < pictures)
            img->sprite = resouresicon[static_cast<std::size_t>(k)];
    }
    Playerinfo& r = Playerinfo::Instance();
    for (const auto& slot : nametext) {
        // Names are drawn independently, so two slots can get the same one. The name joins the
        // pool even if the slot has no label.
        const auto& name = namelist[static_cast<std::size_t>(
            engine::random().range(0, static_cast<int>(namelist.size())))];
        if (engine::ui::Text* t = slot.get()) t->text = name;
        r.EnemyName.push_back(name);
    }
    startRoutine(loadScene());
}

engine::Routine changescene::loadScene() {
    async = engine::loadSceneAsync(names::kMatchScene);
    if (!async) {
        engine::logError("menu", "the match scene \"SA_Demo\" is missing from this build");
        co_return;
    }
    // The engine switches the match in when the load completes; this panel dies with
    // the menu then.
    while (!async->isDone())
        co_await engine::NextFrame{};
}

void changescene::Update() {
    // Without an operation, as when the scene could not be loaded, the label is left alone.
    if (!async) return;
    progress = static_cast<int>(async->progress() * 100.0f);
    if (engine::ui::Text* t = progresstxt.get()) t->text = progressText(async->progress());
}

void changescene::reflect(engine::Fields& f) {
    f.add("progresstxt", progresstxt)
        .add("icon", icon)
        .add("resouresicon", resouresicon)
        .add("namelist", namelist);
    f.add("nametext", nametext).add("progress", progress);
}
