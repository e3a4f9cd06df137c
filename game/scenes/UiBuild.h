#pragma once
// Short hands for scene builders that lay out UI: a rectangle, a picture, a label.
// Positions are reference pixels relative to the anchor point.

#include <string>

#include "engine/core/Scenes.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"

namespace uibuild {

// An element anchored at `anchor` (0..1 of the parent), placed at `position` from it.
engine::GameObject* rect(engine::SceneBuilder& b, engine::GameObject* parent, std::string name,
                         engine::Vec2 anchor, engine::Vec2 position, engine::Vec2 size);
// An element covering its parent.
engine::GameObject* stretch(engine::SceneBuilder& b, engine::GameObject* parent, std::string name);

// A picture; panels ("panel_...") and "pill" are nine-sliced.
engine::ui::Image* image(engine::GameObject* o, std::string sprite, engine::Vec4 color,
                         bool raycastTarget = false);

engine::ui::Text* text(engine::GameObject* o, std::string value, int size, engine::Vec4 color,
                       engine::ui::TextAnchor alignment = engine::ui::TextAnchor::MiddleCenter,
                       bool bold = true);

// The player's text size, Engine::settings().uiScale in percent (100 outside a
// running engine). Every text that text() makes grows up to that share of its size
// as far as its box has room (best fit), and never below the size it was given, so
// a layout that fits at 100 % still fits larger.
int textScalePercent();
// Applies the text size to a text whose size or fit was changed after text() made it.
// Under a grown control (grow()) the text grows only by what the control has not
// already given it, and may shrink to fit its box down to its size at 100 % on screen.
void fitToTextScale(engine::ui::Text& t);

// Controls grow with the text size too: a button, a bar or a card is scaled as a
// whole about its pivot (Transform scale), so its hit area, icons and texts grow
// together and its layout inside stays as built. The factor is the text size
// (percent / 100), less what the ancestors have already grown, and at most `room`:
// how much larger the control may get where it is placed. Returns the factor set;
// 1 at 100 %, which leaves the control exactly as built.
float grow(engine::GameObject* o, float room);
// The factor by which `o` and its ancestors are scaled, as built.
float grownScale(const engine::GameObject& o);
// The text size as a factor (percent / 100).
float textScale();
// A root canvas object.
engine::GameObject* canvas(engine::SceneBuilder& b, std::string name, int sortOrder);

}  // namespace uibuild
