/*
 * Pays the player for deaths reported through four events and draws the progress toward the next
 * level. Start subscribes one listener to all of them, so addgold runs inside the raise, updating
 * the counter and the match earnings before any zombie popup is made. Update works on its own from
 * Number and the level held in Playerinfo, so the bar needs no signal from addgold.
 */
#include "game/match/Gold.h"

#include <fmt/format.h>

#include <algorithm>

#include "engine/core/Language.h"
#include "engine/core/Saturate.h"
#include "engine/render/Animator.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "game/SceneNames.h"
#include "game/match/CanvasPoint.h"
#include "game/match/Carinfo.h"
#include "game/progress/Playerinfo.h"

namespace {
// A popup without that child, or a child without a text component, simply keeps the look its
// template gave it.
void setChildText(engine::GameObject& popup, std::string_view child, std::string value) {
    if (engine::GameObject* o = popup.findChild(child))
        if (auto* t = o->getComponent<engine::ui::Text>()) t->text = std::move(value);
}
}  // namespace

void Gold::Awake() {
    roster.join(this);
}

void Gold::Start() {
    if (!m_subscribed) {
        auto listener = [this](engine::GameObject* go, int num, engine::GameObject* deadgo) {
            addgold(go, num, deadgo);
        };
        deaths::zombie.add(listener, this);
        deaths::building.add(listener, this);
        Carinfo::dead.add(listener, this);
        deaths::pickup.add(listener, this);
        m_subscribed = true;
    }
    animator = getComponent<engine::Animator>();
    goldtxtprb = engine::loadTemplate("goldtxt");
    killtxtprb = engine::loadTemplate("killnumtxt");
}

void Gold::OnDisable() {
    deaths::zombie.remove(this);
    deaths::building.remove(this);
    Carinfo::dead.remove(this);
    deaths::pickup.remove(this);
}

void Gold::OnDestroy() {
    OnDisable();
    roster.leave(this);
}

void Gold::addgold(engine::GameObject* go, int num, engine::GameObject* deadgo) {
    if (!go || !go->compareTag(tags::kPlayer)) return;
    if (engine::Animator* a = animator.get()) a->play("gold", 0.0f);

    Playerinfo& info = Playerinfo::Instance();
    // 32-bit float, the factor first, then truncated: a pickup at earning 3 is 105.
    const float factor = static_cast<float>(info.earning) * 0.02f + 1.0f;
    // The truncation swallows small bonuses: an amount of 3 at earning 3 is 3.18 and counts as 3,
    // and the first extra point comes at earning 17, where 1.34 times 3 is 4.02.
    Number = engine::addSaturated(Number, engine::truncToInt(factor * static_cast<float>(num)));
    if (engine::ui::Text* t = text.get()) t->text = std::to_string(Number);
    // In 64 bits: a high earning level must not wrap the match earnings negative.
    info.current = engine::addSaturated(
        info.current, static_cast<std::int64_t>(num) * (info.earning + std::int64_t{1}));

    if (deadgo && deadgo->compareTag(tags::kZombie)) showZombiePopups(*deadgo, num);
}

void Gold::showZombiePopups(engine::GameObject& zombie, int num) {
    const engine::Vec3 at = zombie.transform().position();
    engine::GameObject* gold = engine::instantiate(goldtxtprb, {0.0f, 0.0f, 0.0f});
    // True only when the popup was made and its point could be put on the canvas; the kill popup
    // below relies on both.
    const bool placed = gold && placeOnCanvas(*gold, at);
    if (placed) setChildText(*gold, "gold", fmt::format("+ {}", num));

    ++killnum;
    // The count has already been raised, so the first popup comes at 10 and not at 0.
    if (killnum % 10 == 0) {
        if (engine::GameObject* kill = engine::instantiate(killtxtprb, {0.0f, 0.0f, 0.0f})) {
            // At the gold popup's point; at the canvas origin when the zombie was off it.
            if (engine::GameObject* layer = engine::find(paths::kPopups, true)) {
                // The parent is set first because the local positions that follow are measured in
                // its space.
                kill->setParent(layer, false);
                kill->transform().setLocalPosition({0.0f, 0.0f, 0.0f});
                if (placed) kill->transform().setLocalPosition(gold->transform().localPosition());
            }
            setChildText(*kill, "killnum",
                         fmt::format(fmt::runtime(engine::tr("KILL{}")), killnum));
        }
    }
    // The delayed removal also covers a popup that could not be placed, which would otherwise stay
    // in the scene.
    if (gold) engine::destroy(gold, kGoldPopupSeconds);
}

void Gold::Update() {
    const Playerinfo& info = Playerinfo::Instance();
    const int top = static_cast<int>(info.exp.size()) + 1;  // level 8
    // The clamp keeps the indexes level - 2 and level - 1 inside the threshold table for the
    // branches below.
    const int level = std::clamp(info.level, 1, top);
    if (level == 1) {
        value = Number;
        targetexp = info.exp[0];
    } else {
        // Thresholds are totals, so the one already passed is subtracted. With thresholds 100 and
        // 250, level 2 and Number 160, the value is 60 of a span of 150 and the bar stands at 0.4.
        value = Number - info.exp[static_cast<std::size_t>(level - 2)];
        // At the top level there is no next threshold: the bar keeps its last look.
        if (level == top) return;
        targetexp = info.exp[static_cast<std::size_t>(level - 1)] -
                    info.exp[static_cast<std::size_t>(level - 2)];
    }
    engine::ui::Image* bar = imagevalue.get();
    // A span of zero or less has no meaningful share and could divide by zero, so the bar is left
    // as it was.
    if (!bar || targetexp <= 0) return;
    // One gain raises the car at most one level, so the share can pass 1 for a while;
    // the fill stays inside its frame.
    const float share =
        std::clamp(static_cast<float>(value) / static_cast<float>(targetexp), 0.0f, 1.0f);
    bar->transform().setLocalScale({share, 1.0f, 1.0f});
}

void Gold::reflect(engine::Fields& f) {
    f.add("Number", Number)
        .add("text", text)
        .add("animator", animator)
        .add("imagevalue", imagevalue);
    f.add("value", value).add("targetexp", targetexp).add("killnum", killnum);
    f.add("goldtxtprb", goldtxtprb).add("killtxtprb", killtxtprb);
}
