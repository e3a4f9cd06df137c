#pragma once
// The off-screen marker of one car. While the car is on the screen the marker sits
// on it, blank; when the car leaves the screen the marker is clamped to the screen
// edge (50 pixels in) on the line from the screen centre toward the car, turned to
// point at it, and shows the car's level ("LV3"). Screen points are pixels of the
// 1080 x 1920 reference screen, origin bottom left.
//
// The marker's pictures (its children) show only while the car is off the screen, so
// cars in view carry just their floating label. Off the screen the marker tells how
// the car compares with the player's (RivalStanding.h, the labels' rule): its level
// text and `tinted` pictures take the standing's colour, and `chevron` points up for
// a stronger car, down for a weaker one, and hides for an equal one.
//
// A MarkerSpacing on the marker's parent spreads the markers once all have placed
// themselves in a frame; without one the marker stays where this rule puts it.
// The names in this file are the game's own (see CONTRIBUTING.md): keep their spelling.

#include "engine/core/Engine.h"
#include "engine/core/ReferenceScreen.h"
#include "game/match/LevelCaption.h"
#include "game/match/SpacedMarker.h"

#include <cstdint>
#include <vector>

class Carinfo;
class MarkerSpacing;
namespace engine::ui {
class Graphic;
class Text;
}  // namespace engine::ui

class sign final : public SpacedMarker {
public:
    engine::Handle<engine::GameObject> target;            // the marked car
    engine::Handle<engine::GameObject> UI_RectTransform;  // the marker, placed in screen pixels
    float screen_height_divide2 = 0.0f;
    float screen_width_divide2 = 0.0f;
    engine::Vec3 screenCenter_Vector3{0.0f};
    int markBoundary_left = 0;
    int markBoundary_right = 0;
    int markBoundary_top = 0;
    int markBoundary_bottom = 0;
    engine::Handle<engine::GameObject> leveltxtgo;  // first child of the first child of this object
    engine::Handle<engine::ui::Text> text;          // the text on leveltxtgo
    engine::Vec3 markDistance{0.0f, 0.7f, 0.0f};    // added to the car's position before projecting
    // The look, wired by the marker's template: pictures tinted by the standing, and
    // the chevron, drawn pointing up (a child of the level text, so it stays upright).
    std::vector<engine::Handle<engine::ui::Graphic>> tinted;
    engine::Handle<engine::GameObject> chevron;

    static constexpr int kScreenWidth = static_cast<int>(engine::kReferenceWidth);
    static constexpr int kScreenHeight = static_cast<int>(engine::kReferenceHeight);
    static constexpr float kInset = 50.0f;

    void Awake() override;
    // After the camera rig has followed this frame.
    void LateUpdate() override;
    void reflect(engine::Fields& f) override;

    // Whether the latest update found the car off the screen.
    bool offScreen() const override { return m_offScreen; }
    // Where the latest update put the marker by its own rule (screen px), before any
    // spreading.
    engine::Vec2 markerPoint() const override { return m_point; }
    // The frame count of the latest update (0 before the first).
    std::uint64_t placedInFrame() const override { return m_placedFrame; }
    engine::GameObject* markerObject() const override { return UI_RectTransform.get(); }

private:
    // The marker's own rule, every frame.
    void place();
    void Control_UI_RectTransform_posion(engine::GameObject& car, engine::GameObject& marker);
    // Turns the marker so its +x axis (its forward in the screen plane) faces `point`.
    void face(engine::GameObject& marker, engine::Vec2 point) const;
    void showArt(engine::GameObject& marker, bool shown);
    // Colours the text and the tinted pictures and turns the chevron for `car`.
    void showStanding(const Carinfo* car);
    // The marked car's Carinfo, looked up again only when the target changes.
    const Carinfo* carInfo(engine::GameObject& car);

    engine::Handle<Carinfo> m_player;  // the player's car, found on the first update
    engine::Handle<MarkerSpacing> m_spacing;
    engine::Handle<engine::GameObject> m_infoOf;  // the car m_info was looked up on
    engine::Handle<Carinfo> m_info;
    LevelCaption m_caption{engine::trMark("LV{}")};
    std::uint64_t m_placedFrame = 0;
    bool m_offScreen = false;
    engine::Vec2 m_point{0.0f};  // where the marker was last put (screen px)
};
