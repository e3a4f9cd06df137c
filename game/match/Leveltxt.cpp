/*
 * Places a car's label on the canvas and shows how a rival compares with the player. Start looks
 * up the texts, the cue, the player's car and the canvas once. Each LateUpdate then blanks the
 * label if the car is hidden; otherwise it moves and captions it, and colours it last if the car
 * is a rival.
 */
#include "game/match/Leveltxt.h"

#include "engine/core/Language.h"
#include "engine/render/Camera.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiQueries.h"
#include "game/SceneNames.h"
#include "game/match/Carinfo.h"
#include "game/match/RivalStanding.h"

void Leveltxt::Start() {
    name = getComponent<engine::ui::Text>();
    if (engine::ui::Text* n = name.get())
        if (Carinfo* info = carinfo.get()) n->text = info->name;
    if (engine::GameObject* child = gameObject().findChild("level"))
        level = child->getComponent<engine::ui::Text>();
    if (engine::GameObject* cue = gameObject().findChild("cue")) {
        m_cue = cue;
        if (engine::GameObject* c = cue->findChild("chevron"))
            m_chevron = c->getComponent<engine::ui::Graphic>();
    }
    if (engine::GameObject* player = engine::find(names::kPlayerCar, true))
        playerinfo = player->getComponent<Carinfo>();
    if (engine::GameObject* canvas = engine::find(names::kCanvas))
        m_canvas = canvas->getComponent<engine::ui::RectTransform>();
}

void Leveltxt::LateUpdate() {
    Carinfo* info = carinfo.get();
    if (!info) return;
    engine::ui::Text* n = name.get();
    engine::ui::Text* lv = level.get();
    engine::GameObject* cue = m_cue.get();
    // Leaving here also skips the placing and colouring, so a hidden car's label stays where it
    // last was.
    if (!info->gameObject().activeInHierarchy()) {
        if (n) n->text.clear();
        if (lv) lv->text.clear();
        if (cue && cue->activeSelf()) cue->setActive(false);
        return;
    }

    engine::Camera* camera = engine::Camera::main();
    auto* canvasRect = m_canvas.get();
    if (camera && canvasRect) {
        const engine::Vec3 screen = camera->worldToScreenPoint(info->transform().position());
        // A point behind the camera can still project to a plausible screen position, so depth is
        // checked before the canvas conversion.
        const auto hit = screen.z > 0.0f ? engine::ui::screenPointToLocalPointInRectangle(
                                               *canvasRect, engine::Vec2(screen))
                                         : std::nullopt;
        // While the car is off the canvas the label keeps its last place, caption and size, but
        // the colouring below still runs.
        if (hit && hit->inside) {
            if (auto* rect = getComponent<engine::ui::RectTransform>())
                rect->anchoredPosition = hit->local + engine::Vec2(0.0f, kLift);
            if (lv) lv->text = m_caption.text(info->level);
            // The scale runs from 1.2 at level 1 to 2.6 at level 8.
            transform().setLocalScale(engine::Vec3(static_cast<float>(info->level) * 0.2f + 1.0f));
        }
    }

    if (info->gameObject().name() == names::kPlayerCar) return;
    const Carinfo* player = playerinfo.get();
    if (!player) return;
    const RivalStanding standing = rivalStanding(info->level, player->level);
    const engine::Vec4 color = standingColor(standing);
    if (n) n->color = color;
    if (lv) lv->color = color;
    if (engine::ui::Graphic* g = m_chevron.get()) g->color = color;
    if (cue) {
        const int way = standingChevron(standing);
        // Comparing first means setActive is called only when the visibility really changes.
        if (cue->activeSelf() != (way != 0)) cue->setActive(way != 0);
        // The unrotated chevron points up, so only a negative way needs the half turn.
        cue->transform().setLocalEulerAngles({0.0f, 0.0f, way < 0 ? 180.0f : 0.0f});
    }
}

void Leveltxt::reflect(engine::Fields& f) {
    f.add("carinfo", carinfo).add("name", name).add("level", level).add("playerinfo", playerinfo);
}
