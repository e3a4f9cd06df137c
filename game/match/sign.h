#pragma once
// The off-screen marker of one car. While the car is on the screen the marker sits
// on it, blank; when the car leaves the screen the marker is clamped to the screen
// edge (50 pixels in) on the line from the screen centre toward the car, turned to
// point at it, and shows the car's level ("LV3"). Screen points are pixels of the
// 1080 x 1920 reference screen, origin bottom left.
//
// The marker's pictures (its children) show only while the car is off the screen, so
// cars in view carry just their floating label.
// The names in this file are the game's own (see CONTRIBUTING.md): keep their spelling.

#include "engine/core/Engine.h"
#include "engine/core/ReferenceScreen.h"

namespace engine::ui {
class Text;
}

class sign : public engine::Component {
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

    static constexpr int kScreenWidth = static_cast<int>(engine::kReferenceWidth);
    static constexpr int kScreenHeight = static_cast<int>(engine::kReferenceHeight);
    static constexpr float kInset = 50.0f;

    void Awake() override;
    // After the camera rig has followed this frame.
    void LateUpdate() override;
    void reflect(engine::Fields& f) override;

    // Whether the latest update found the car off the screen.
    bool offScreen() const { return m_offScreen; }
    // Where the latest update put the marker (screen px).
    engine::Vec2 markerPoint() const { return m_point; }

private:
    void Control_UI_RectTransform_posion(engine::GameObject& car, engine::GameObject& marker);
    // Turns the marker so its +x axis (its forward in the screen plane) faces `point`.
    void face(engine::GameObject& marker, engine::Vec2 point) const;
    void showArt(engine::GameObject& marker, bool shown);

    bool m_offScreen = false;
    engine::Vec2 m_point{0.0f};  // where the marker was last put (screen px)
};
