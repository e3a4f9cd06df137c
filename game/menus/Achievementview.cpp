/*
 * Shows progress towards the next milestone for three kinds of kill. OnEnable reads the counts and
 * tables from Playerinfo and passes each kind to cal, which writes that kind's row.
 */
#include "game/menus/Achievementview.h"

#include <fmt/format.h>

#include "engine/ui/Button.h"
#include "engine/ui/Text.h"
#include "game/progress/Playerinfo.h"

void Achievementview::Start() {
    // The listener is registered under this object, the key OnDestroy uses to remove it.
    if (auto* b = cancelbutton.get()) b->onClick.add([this] { cancelfunc(); }, this);
}

void Achievementview::OnEnable() {
    const Playerinfo& r = Playerinfo::Instance();
    cal(r.killzombiesarr, r.killzombiesgold, r.killzombies, zombiestext.get(),
        zombiesgoldtext.get(), zombiespr.get());
    cal(r.killbuildsarr, r.killbuildsgold, r.killbuilds, buildtext.get(), buildgoldtext.get(),
        buildpr.get());
    cal(r.killcarsarr, r.killcarsgold, r.killcars, carstext.get(), carsgoldtext.get(),
        carspr.get());
}

void Achievementview::OnDestroy() {
    if (auto* b = cancelbutton.get()) b->onClick.remove(this);
}

// Takes the first milestone still above the count, so the table must ascend. A count equal to a
// milestone has reached it: with milestones 10 and 50, a count of 10 shows "10/50" and a bar scale
// of 0.2. Null widgets are skipped one by one.
void Achievementview::cal(const std::array<int, 6>& Progress, const std::array<int, 6>& goldarr,
                          int now, engine::ui::Text* text, engine::ui::Text* gold,
                          engine::GameObject* pr) {
    for (std::size_t i = 0; i < Progress.size(); ++i) {
        if (now >= Progress[i]) continue;
        if (text) text->text = fmt::format("{}/{}", now, Progress[i]);
        if (gold) gold->text = fmt::format("{}", goldarr[i]);
        if (pr)
            pr->transform().setLocalScale(
                {static_cast<float>(now) / static_cast<float>(Progress[i]), 1.0f, 1.0f});
        return;
    }
}

void Achievementview::cancelfunc() {
    gameObject().setActive(false);
}

void Achievementview::reflect(engine::Fields& f) {
    f.add("zombiestext", zombiestext)
        .add("zombiesgoldtext", zombiesgoldtext)
        .add("zombiespr", zombiespr);
    f.add("buildtext", buildtext).add("buildgoldtext", buildgoldtext).add("buildpr", buildpr);
    f.add("carstext", carstext).add("carsgoldtext", carsgoldtext).add("carspr", carspr);
    f.add("cancelbutton", cancelbutton);
}
