#pragma once
// Short hands for the menu screens and the end-of-match panels: buttons with a label
// or an icon, modal panels over a dimmed screen, progress bars. Positions are
// reference pixels relative to the anchor point, as in UiBuild.h.

#include <string>

#include "engine/ui/Button.h"
#include "game/Palette.h"
#include "game/scenes/UiBuild.h"

namespace menubuild {

// Colours of the menus, in the match's style.
inline constexpr engine::Vec4 kPanel{0.15f, 0.19f, 0.36f, 0.98f};
inline constexpr engine::Vec4 kPanelDark{0.09f, 0.11f, 0.22f, 0.95f};
inline constexpr engine::Vec4 kGreen{0.22f, 0.78f, 0.36f, 1.0f};
inline constexpr engine::Vec4 kBlue{0.2f, 0.55f, 0.95f, 1.0f};
inline constexpr engine::Vec4 kOrange{1.0f, 0.58f, 0.15f, 1.0f};
inline constexpr engine::Vec4 kRed{0.9f, 0.22f, 0.25f, 1.0f};
inline constexpr engine::Vec4 kPurple{0.62f, 0.36f, 0.95f, 1.0f};
inline constexpr engine::Vec4 kDim{0.02f, 0.03f, 0.08f, 0.72f};
// How far above the middle a modal card sits (reference px), clear of the banner.
inline constexpr float kModalLift = 70.0f;

// A rounded button of one colour; `label` (may be empty) is centred on it.
engine::ui::Button* button(engine::SceneBuilder& b, engine::GameObject* parent, std::string name,
                           engine::Vec2 anchor, engine::Vec2 position, engine::Vec2 size,
                           engine::Vec4 color, const std::string& label, int fontSize = 56);
// A round icon button with a caption under it, `grown` times its size (uibuild::grow);
// the caption keeps within the button's distance from the nearer screen edge.
engine::ui::Button* iconButton(engine::SceneBuilder& b, engine::GameObject* parent,
                               std::string name, engine::Vec2 anchor, engine::Vec2 position,
                               const std::string& icon, engine::Vec4 color,
                               const std::string& caption, float grown = 1.0f);
// A close button (an X) for the top right corner of a panel card; Escape presses it.
engine::ui::Button* closeButton(engine::SceneBuilder& b, engine::GameObject* card,
                                std::string name);
// A full-screen modal: a dim backdrop that swallows presses, and a card of `size` in
// the middle, returned in `card`. Starts hidden.
engine::GameObject* modal(engine::SceneBuilder& b, engine::GameObject* parent, std::string name,
                          engine::Vec2 size, const std::string& title, engine::GameObject*& card);
// A horizontal bar: a dark pill with a fill whose horizontal scale is the fraction
// shown (scaled from its left end). Returns the fill.
engine::GameObject* bar(engine::SceneBuilder& b, engine::GameObject* parent, std::string name,
                        engine::Vec2 anchor, engine::Vec2 position, engine::Vec2 size,
                        engine::Vec4 color);
// A text on its own rectangle, white and centred unless told.
engine::ui::Text* label(engine::SceneBuilder& b, engine::GameObject* parent, std::string name,
                        engine::Vec2 anchor, engine::Vec2 position, engine::Vec2 size,
                        const std::string& value, int fontSize,
                        engine::Vec4 color = palette::kWhite,
                        engine::ui::TextAnchor align = engine::ui::TextAnchor::MiddleCenter);

}  // namespace menubuild
