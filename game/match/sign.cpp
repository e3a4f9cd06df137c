/*
 * Keeps one car's marker placed on the screen each frame. LateUpdate runs place, which refreshes
 * the screen measures and hands over to Control_UI_RectTransform_posion; that projects the car
 * through the main camera and either leaves the marker on the car or pushes it to an edge. The
 * outcome is kept in m_point and m_offScreen, which the overrides in the header hand out. Only the
 * edge case goes on to the level text, the colours and the chevron, using Carinfo lookups cached
 * in handles.
 */
#include "game/match/sign.h"

#include <cmath>

#include "engine/core/Language.h"
#include "engine/render/Camera.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/Text.h"
#include "game/SceneNames.h"
#include "game/match/CanvasPoint.h"
#include "game/match/Carinfo.h"
#include "game/match/MarkerSpacing.h"
#include "game/match/RivalStanding.h"

using engine::Vec2;
using engine::Vec3;

// Both levels of children are checked before the lookup; when either is absent, leveltxtgo and
// text keep whatever the template wired.
void sign::Awake() {
    if (gameObject().childCount() > 0 && gameObject().child(0)->childCount() > 0) {
        leveltxtgo = gameObject().child(0)->child(0);
        text = leveltxtgo->getComponent<engine::ui::Text>();
    }
}

void sign::LateUpdate() {
    place();
    // Stamped before markerPlaced is called, so the spacing already finds this marker up to date
    // for the frame. Both steps also run when place returned early for want of a car or marker.
    m_placedFrame = engine::time().frameCount;
    if (!m_spacing)
        if (engine::GameObject* layer = gameObject().parent())
            m_spacing = layer->getComponent<MarkerSpacing>();
    if (MarkerSpacing* spacing = m_spacing.get()) spacing->markerPlaced();
}

void sign::place() {
    engine::GameObject* car = target.get();
    engine::GameObject* marker = UI_RectTransform.get();
    if (!car || !marker) {
        m_offScreen = false;
        return;
    }
    // Only the marker object is switched off; the placement below still runs in this call and
    // updates m_point and m_offScreen.
    if (!car->activeInHierarchy()) marker->setActive(false);

    screen_width_divide2 = static_cast<float>(kScreenWidth / 2);
    screen_height_divide2 = static_cast<float>(kScreenHeight / 2);
    screenCenter_Vector3 = {screen_width_divide2, screen_height_divide2, 0.0f};
    markBoundary_left = 0;
    markBoundary_right = kScreenWidth;
    markBoundary_bottom = 0;
    markBoundary_top = kScreenHeight;
    Control_UI_RectTransform_posion(*car, *marker);
}

void sign::Control_UI_RectTransform_posion(engine::GameObject& car, engine::GameObject& marker) {
    const engine::Camera* camera = engine::Camera::main();
    if (!camera) return;
    Vec3 s = camera->worldToScreenPoint(car.transform().position() + markDistance);
    // Behind the camera the projection comes out mirrored through the centre.
    if (s.z < 0.0f) s = screenCenter_Vector3 - (Vec3(s.x, s.y, 0.0f) - screenCenter_Vector3);
    // The depth has served its purpose in the behind-the-camera test; cleared, it leaves v as a
    // pure offset in the screen plane.
    s.z = 0.0f;
    const Vec3 v = s - screenCenter_Vector3;
    const float w2 = screen_width_divide2;
    const float h2 = screen_height_divide2;

    const Vec2 centre(screenCenter_Vector3);
    auto place = [&](Vec2 p) {
        setScreenPosition(marker, p);
        m_point = p;
    };

    // Half extents are inclusive, so a car exactly on the border still counts as on the screen.
    if (std::abs(s.x - centre.x) <= w2 && std::abs(s.y - centre.y) <= h2) {
        place(Vec2(s.x, s.y));
        face(marker, centre);
        if (engine::ui::Text* t = text.get()) t->text.clear();
        m_offScreen = false;
        showArt(marker, false);
        return;
    }
    // Here v.x and v.y cannot both be zero, because the centre was handled above; a zero v.y alone
    // gives an infinite ratio and rightly picks a side edge. With halves of 540 and 960 the limit
    // is 0.5625. A car at (1620, 1200) has v = (1080, 240), ratio 4.5, g = 120, and lands at
    // (1030, 1080).
    if (std::abs(v.x / v.y) >= std::abs(w2 / h2)) {
        // The line from the centre leaves through a side edge.
        const float g = v.y * w2 / v.x;
        if (s.x > static_cast<float>(markBoundary_right))
            place({static_cast<float>(markBoundary_right) - kInset, h2 + g});
        else if (s.x < static_cast<float>(markBoundary_left))
            place({static_cast<float>(markBoundary_left) + kInset, h2 - g});
    } else {
        // Through the top or the bottom edge.
        const float g = v.x * h2 / v.y;
        if (s.y > static_cast<float>(markBoundary_top))
            place({w2 + g, static_cast<float>(markBoundary_top) - kInset});
        else if (s.y < static_cast<float>(markBoundary_bottom))
            place({w2 - g, static_cast<float>(markBoundary_bottom) + kInset});
    }
    // Must follow the placing, since face measures the direction from m_point.
    face(marker, centre);
    const Carinfo* info = carInfo(car);
    if (engine::ui::Text* t = text.get()) t->text = m_caption.text(info ? info->level : 0);
    // Done after the turn, so the label ends upright whatever angle the marker took.
    if (engine::GameObject* label = leveltxtgo.get())
        label->transform().setRotation(engine::kQuatIdentity);
    m_offScreen = true;
    showArt(marker, true);
    showStanding(info);
}

// A car without a Carinfo leaves m_info empty, so it is searched again on each call.
const Carinfo* sign::carInfo(engine::GameObject& car) {
    if (m_infoOf.get() != &car || !m_info) {
        m_infoOf = &car;
        m_info = car.getComponent<Carinfo>();
    }
    return m_info.get();
}

void sign::showStanding(const Carinfo* car) {
    if (!m_player)
        if (engine::GameObject* player = engine::find(names::kPlayerCar, true))
            m_player = player->getComponent<Carinfo>();
    const Carinfo* player = m_player.get();
    // With either side unknown the previous colours and chevron stay.
    if (!car || !player) return;
    const RivalStanding standing = rivalStanding(car->level, player->level);
    const engine::Vec4 color = standingColor(standing);
    if (engine::ui::Text* t = text.get()) t->color = color;
    for (const auto& h : tinted)
        if (engine::ui::Graphic* g = h.get()) g->color = color;
    if (engine::GameObject* c = chevron.get()) {
        const int way = standingChevron(standing);
        if (c->activeSelf() != (way != 0)) c->setActive(way != 0);
        c->transform().setLocalEulerAngles({0.0f, 0.0f, way < 0 ? 180.0f : 0.0f});
    }
}

// Standing at (1030, 960) and facing (540, 960) gives d = (-490, 0) and a turn of 180 degrees.
// When both points coincide there is no direction, and the old rotation is kept.
void sign::face(engine::GameObject& marker, Vec2 point) const {
    const Vec2 d = point - m_point;
    if (d.x == 0.0f && d.y == 0.0f) return;
    marker.transform().setLocalEulerAngles({0.0f, 0.0f, glm::degrees(std::atan2(d.y, d.x))});
}

void sign::showArt(engine::GameObject& marker, bool shown) {
    for (const auto& child : marker.children())
        if (child->activeSelf() != shown) child->setActive(shown);
}

void sign::reflect(engine::Fields& f) {
    f.add("target", target).add("UI_RectTransform", UI_RectTransform);
    f.add("screen_height_divide2", screen_height_divide2)
        .add("screen_width_divide2", screen_width_divide2);
    f.add("screenCenter_Vector3", screenCenter_Vector3);
    f.add("markBoundary_left", markBoundary_left).add("markBoundary_right", markBoundary_right);
    f.add("markBoundary_top", markBoundary_top).add("markBoundary_bottom", markBoundary_bottom);
    f.add("leveltxtgo", leveltxtgo).add("text", text).add("markDistance", markDistance);
    f.add("tinted", tinted).add("chevron", chevron);
}
