#pragma once
// The floating label over one car: the driver's name and "LV.n", following the car
// on the screen and growing with its level. A rival's label is coloured by how its
// level compares with the player's car (RivalStanding.h): red (or orange) when
// stronger, deadly to the player; white when equal; green (or blue) when weaker,
// prey. Its child "cue" (a chevron, under "cue/chevron") points up for a stronger
// rival, down for a weaker one, and hides for an equal one, so the colour is never
// the only sign. The player's own label keeps its colour and shows no chevron. A
// destroyed rival's label goes blank.
// The names in this file are the game's own (see CONTRIBUTING.md): keep their spelling.

#include "engine/core/Engine.h"
#include "game/match/LevelCaption.h"

class Carinfo;
namespace engine::ui {
class Graphic;
class Text;
class RectTransform;
}  // namespace engine::ui

class Leveltxt : public engine::Component {
public:
    engine::Handle<Carinfo> carinfo;         // the car this label follows
    engine::Handle<engine::ui::Text> name;   // the text on this object
    engine::Handle<engine::ui::Text> level;  // the child text "level"
    engine::Handle<Carinfo> playerinfo;      // the player's car

    // Canvas units between the car's screen point and the label.
    static constexpr float kLift = 100.0f;

    void Start() override;
    // After the camera rig has followed the car this frame, so the label does not lag.
    void LateUpdate() override;
    void reflect(engine::Fields& f) override;

private:
    engine::Handle<engine::ui::RectTransform> m_canvas;  // the match canvas, found once
    engine::Handle<engine::GameObject> m_cue;            // the chevron and its outline
    engine::Handle<engine::ui::Graphic> m_chevron;       // tinted by the standing
    LevelCaption m_caption{engine::trMark("LV.{}")};
};
