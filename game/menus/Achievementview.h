#pragma once
// The achievement panel of the menu (`Achievemenview`): for zombies, buildings and
// rival cars, the all-time count against the next milestone ("612/1000"), the gold
// that milestone is worth and a bar of the way there. Recomputed every time the
// panel is shown; a kind whose milestones are all reached keeps what it showed.

#include <array>

#include "engine/core/Engine.h"

namespace engine::ui {
class Button;
class Text;
}  // namespace engine::ui

class Achievementview : public engine::Component {
public:
    engine::Handle<engine::ui::Text> zombiestext, zombiesgoldtext;
    engine::Handle<engine::GameObject> zombiespr;
    engine::Handle<engine::ui::Text> buildtext, buildgoldtext;
    engine::Handle<engine::GameObject> buildpr;
    engine::Handle<engine::ui::Text> carstext, carsgoldtext;
    engine::Handle<engine::GameObject> carspr;
    engine::Handle<engine::ui::Button> cancelbutton;

    void Start() override;
    void OnEnable() override;
    void OnDestroy() override;
    // Fills one kind's row; a bar's horizontal scale is the fraction reached.
    void cal(const std::array<int, 6>& Progress, const std::array<int, 6>& goldarr, int now,
             engine::ui::Text* text, engine::ui::Text* gold, engine::GameObject* pr);
    void cancelfunc();
    void reflect(engine::Fields& f) override;
};
