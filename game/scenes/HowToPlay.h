#pragma once
// The few lines that teach a new player the game (steering, the label colours, what
// the gold buys), on two screens: the first match's hint panel, and the menu's "?"
// button with a panel that shows the same lines.

#include "engine/core/Scenes.h"
#include "engine/ui/Button.h"

// The first match's hint over the lower part of the match canvas, clear of the HUD's
// top strip and the banner; it takes no presses. FirstMatchHint decides whether and
// how long it shows.
engine::GameObject* addFirstMatchHint(engine::SceneBuilder& b, engine::GameObject* canvas);

// The menu's "?" button in the top bar, between the rank badge and the name field;
// when the text size has grown the bar, centred `below` px under the screen's top
// edge instead. Add it with the top bar, before the panels that must cover it.
engine::ui::Button* addHowToPlayButton(engine::SceneBuilder& b, engine::GameObject* canvas,
                                       float below);
// The panel the "?" button opens: the same lines, closed by its X, its OK button,
// Escape or the pad's B. Add it with the other panels.
engine::GameObject* addHowToPlayPanel(engine::SceneBuilder& b, engine::GameObject* canvas,
                                      engine::ui::Button* opener);
