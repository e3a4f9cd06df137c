#include "game/scenes/HowToPlay.h"

#include "engine/core/GameObject.h"
#include "engine/core/Language.h"
#include "game/Palette.h"
#include "game/match/FirstMatchHint.h"
#include "game/match/RivalStanding.h"
#include "game/menus/KeyPrompt.h"
#include "game/scenes/MenuBuild.h"

using engine::GameObject;
using engine::SceneBuilder;
using engine::Vec2;
namespace mb = menubuild;

namespace {

constexpr const char* kTitle = engine::trMark("HOW TO PLAY");
// Room the lines take below `top`, reference px.
constexpr float kLinesHeight = 250.0f;

// The lines, centred in `parent`, the first one `top` px below its top edge. The
// colour words are drawn in the colours the car labels use.
void addLines(SceneBuilder& b, GameObject* parent, float top) {
    auto* steer = mb::label(b, parent, "steer", {0.5f, 1}, {0, top - 28}, {820, 56}, "", 34)
                      ->gameObject()
                      .addComponent<KeyPrompt>();
    steer->keyboard = engine::tr(
        "Steer: drag, arrow keys / {steer_up}{steer_left}{steer_down}{steer_right} "
        "or the stick");
    steer->pad = engine::tr("Steer: the left stick, or drag");
    // Each word carries the labels' chevron too (none for equal), and its colour's
    // name follows the palette the labels use.
    const bool blueOrange = standingPalette() == StandingPalette::BlueOrange;
    struct Word {
        const char* name;
        const char* text;
        RivalStanding standing;
        float x;
    };
    for (const Word& w :
         {Word{"stronger",
               blueOrange ? engine::trMark("ORANGE: stronger") : engine::trMark("RED: stronger"),
               RivalStanding::Stronger, -270},
          Word{"equal", engine::trMark("WHITE: equal"), RivalStanding::Equal, 0},
          Word{"weaker",
               blueOrange ? engine::trMark("BLUE: weaker") : engine::trMark("GREEN: weaker"),
               RivalStanding::Weaker, 270}}) {
        const int way = standingChevron(w.standing);
        const std::string cue = way > 0 ? "\u25B2 " : way < 0 ? "\u25BC " : "";
        engine::ui::Text* t = mb::label(b, parent, w.name, {0.5f, 1}, {w.x, top - 92}, {260, 52},
                                        cue + engine::tr(w.text), 31, standingColor(w.standing));
        t->effect = engine::ui::TextEffect::Outline;
        t->effectColor = kStandingOutline;
        // The longer languages' words shrink to their column rather than wrap.
        t->bestFit = true;
        t->minSize = 24;
        t->maxSize = 31;
        uibuild::fitToTextScale(*t);
    }
    mb::label(b, parent, "labels", {0.5f, 1}, {0, top - 150}, {820, 50},
              engine::tr("Ram weaker cars, keep clear of stronger ones"), 30);
    mb::label(b, parent, "gold", {0.5f, 1}, {0, top - 218}, {820, 56},
              engine::tr("Gold buys upgrades and new cars"), 34, palette::kGold);
}

}  // namespace

GameObject* addFirstMatchHint(SceneBuilder& b, GameObject* canvas) {
    // Bottom edge 200 px up, above the banner strip; the car drives in the middle, and
    // the sides stay free for the off-screen markers along the screen's edges.
    const float height = 80.0f + kLinesHeight + 30.0f;
    GameObject* panel =
        uibuild::rect(b, canvas, "howtoplay", {0.5f, 0}, {0, 200 + height / 2}, {860, height});
    uibuild::image(panel, "panel_rounded_large", {0.05f, 0.06f, 0.14f, 0.72f});
    mb::label(b, panel, "title", {0.5f, 1}, {0, -44}, {820, 64}, engine::tr(kTitle), 46,
              palette::kGold);
    addLines(b, panel, -80.0f);
    panel->addComponent<FirstMatchHint>();
    return panel;
}

engine::ui::Button* addHowToPlayButton(SceneBuilder& b, GameObject* canvas, float below) {
    const float k = uibuild::textScale();
    GameObject* o =
        k > 1.0f ? uibuild::rect(b, canvas, "helpbutton", {0.5f, 1}, {0, -below - 42 * k}, {84, 84})
                 : uibuild::rect(b, canvas, "helpbutton", {0, 1}, {470, -200}, {84, 84});
    uibuild::grow(o, k);
    auto* button = o->addComponent<engine::ui::Button>();
    button->targetGraphic = uibuild::image(o, "circle", mb::kBlue, true);
    uibuild::text(uibuild::stretch(b, o, "label"), "?", 58, palette::kWhite);
    return button;
}

GameObject* addHowToPlayPanel(SceneBuilder& b, GameObject* canvas, engine::ui::Button* opener) {
    GameObject* card = nullptr;
    GameObject* panel = mb::modal(b, canvas, "howtoplayview", {960, 600}, engine::tr(kTitle), card);
    addLines(b, card, -140.0f);
    engine::ui::Button* ok = mb::button(b, card, "ok", {0.5f, 0}, {0, 110}, {420, 130}, mb::kGreen,
                                        engine::tr("OK"), 60);
    ok->cancel = true;
    const engine::Handle<GameObject> view(panel);
    auto hide = [view] {
        if (GameObject* p = view.get()) p->setActive(false);
    };
    ok->onClick.add(hide);
    mb::closeButton(b, card, "close")->onClick.add(hide);
    if (opener)
        opener->onClick.add([view] {
            if (GameObject* p = view.get()) p->setActive(true);
        });
    return panel;
}
