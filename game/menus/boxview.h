#pragma once
// The reveal popup of a card draw: the drawn skin's picture, its quality badge (skin
// n has badge n / 4) and, for a skin not owned before, the "new" badge and the title
// "NEW CAR!" ("ALREADY OWNED" for a duplicate). Every reveal saves the record (the
// new skin and the gold of the draw) and unlocks the skin in the gallery. It runs
// when the popup opens and again for a draw made while it is open, so the popup
// always shows the card that was drawn last.

#include <string>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/core/Language.h"

class Skinview;
namespace engine::ui {
class Button;
class Image;
class Text;
}  // namespace engine::ui

class boxview : public engine::Component {
public:
    int value = 0;         // the skin to reveal; set by the card panel
    bool opennew = false;  // the skin is new; set by the card panel
    engine::Handle<engine::ui::Image> image;
    std::vector<std::string> spritelist;  // picture of skin n at n
    engine::Handle<engine::ui::Image> pinzhi;
    std::vector<std::string> pinzhilist;  // quality badges
    engine::Handle<engine::ui::Image> newimage;
    engine::Handle<engine::ui::Button> close;
    engine::Handle<::Skinview> Skinview;
    engine::Handle<engine::ui::Text> title;  // "NEW CAR!" or "ALREADY OWNED"

    static int badgeOf(int skin) { return skin / 4; }
    static constexpr const char* kNewTitle = engine::trMark("NEW CAR!");
    static constexpr const char* kOwnedTitle = engine::trMark("ALREADY OWNED");

    // Shows `value` and `opennew`, saves, unlocks the skin in the gallery.
    void reveal();

    void Start() override;
    void OnEnable() override;
    void OnDestroy() override;
    void func();
    void reflect(engine::Fields& f) override;
};
