#include "game/scenes/DesktopSettingsBuild.h"

#include <algorithm>

#include "engine/core/Language.h"
#include "game/menus/DesktopSettingsView.h"
#include "game/scenes/MenuBuild.h"

namespace mb = menubuild;
using engine::GameObject;
using engine::SceneBuilder;
using engine::Vec2;
using engine::ui::Button;
using engine::ui::TextAnchor;

namespace {

KeysPageOpener& keysPageOpener() {
    static KeysPageOpener open;
    return open;
}

// The card's rows, from its top edge down (reference px).
constexpr float kCardWidth = 1000.0f;
constexpr float kCardHeight = 1640.0f;
constexpr float kRowWidth = 880.0f;
constexpr float kLabelX = -kRowWidth / 2.0f;

// A row's caption at the left of the card, `y` below its top, `width` wide.
void caption(SceneBuilder& b, GameObject* card, const std::string& name, float y,
             const std::string& text, float width = 600.0f) {
    mb::label(b, card, name + "label", {0.5f, 1}, {kLabelX + width / 2.0f, y}, {width, 70}, text,
              42, palette::kWhite, TextAnchor::MiddleLeft);
}

DesktopSettingsView::Slider slider(SceneBuilder& b, GameObject* card, const std::string& name,
                                   float y, const std::string& text) {
    DesktopSettingsView::Slider s;
    caption(b, card, name, y, text);
    s.value = mb::label(b, card, name + "value", {0.5f, 1}, {kRowWidth / 2.0f - 100.0f, y},
                        {200, 70}, "100%", 42, palette::kWhite, TextAnchor::MiddleRight);
    GameObject* track = uibuild::rect(b, card, name, {0.5f, 1}, {0, y - 70.0f}, {kRowWidth, 64});
    auto* button = track->addComponent<Button>();
    button->targetGraphic = uibuild::image(track, "pill", mb::kPanelDark, true);
    button->stepper = true;
    button->pressedScale = 1.0f;  // it is dragged, not pushed
    GameObject* fill = uibuild::rect(b, track, "fill", {0, 0.5f}, {6, 0}, {kRowWidth - 12.0f, 48});
    fill->getComponent<engine::ui::RectTransform>()->pivot = {0, 0.5f};
    uibuild::image(fill, "pill", mb::kBlue);
    s.track = button;
    s.fill = fill;
    return s;
}

// A button at the right of a row with its value written on it.
DesktopSettingsView::Choice choice(SceneBuilder& b, GameObject* card, const std::string& name,
                                   float y, const std::string& text, engine::Vec4 color,
                                   float width = 260.0f, int size = 44) {
    // Clear of the button, 20 px before it.
    caption(b, card, name, y, text, std::min(600.0f, kRowWidth - width - 20.0f));
    DesktopSettingsView::Choice c;
    Button* button = mb::button(b, card, name, {0.5f, 1}, {kRowWidth / 2.0f - width / 2.0f, y},
                                {width, 96}, color, "", size);
    c.value = uibuild::text(uibuild::stretch(b, &button->gameObject(), "label"), "", size,
                            palette::kWhite);
    c.button = button;
    return c;
}

// The TEXT page: a card of its own over the desktop page, hidden until TEXT opens it.
void addTextPage(SceneBuilder& b, GameObject* canvas, DesktopSettingsView& view) {
    GameObject* card = nullptr;
    GameObject* page =
        mb::modal(b, canvas, "textview", {kCardWidth, 900}, engine::tr("TEXT"), card);
    float y = -170.0f;
    view.language = choice(b, card, "language", y, engine::tr("LANGUAGE"), mb::kBlue, 380.0f, 40);
    view.palette =
        choice(b, card, "palette", y -= 130.0f, engine::tr("RIVAL COLOURS"), mb::kBlue, 380.0f, 36);
    view.textSize =
        choice(b, card, "textsize", y -= 130.0f, engine::tr("TEXT SIZE"), mb::kBlue, 380.0f, 40);
    for (const DesktopSettingsView::Choice* c : {&view.language, &view.palette, &view.textSize})
        c->button->stepper = true;
    mb::label(b, card, "note", {0.5f, 1}, {0, y - 150.0f}, {880, 50},
              engine::tr("Shown from the next screen on"), 34, {0.75f, 0.8f, 1.0f, 1.0f});
    Button* back = mb::button(b, card, "back", {0.5f, 0}, {0, 110}, {420, 130}, mb::kGreen,
                              engine::tr("BACK"), 60);
    back->cancel = true;
    view.textBack = back;
    view.textPage = page;
}

}  // namespace

void setKeysPageOpener(KeysPageOpener open) {
    keysPageOpener() = std::move(open);
}

GameObject* addDesktopSettings(SceneBuilder& b, GameObject* canvas, Button* opener) {
    GameObject* card = nullptr;
    GameObject* panel =
        mb::modal(b, canvas, "desktopview", {kCardWidth, kCardHeight}, engine::tr("DESKTOP"), card);
    auto* view = panel->addComponent<DesktopSettingsView>();

    float y = -150.0f;
    view->sliders[DesktopSettingsView::kMaster] =
        slider(b, card, "master", y, engine::tr("MASTER VOLUME"));
    view->sliders[DesktopSettingsView::kMusic] =
        slider(b, card, "musicvolume", y -= 150.0f, engine::tr("MUSIC"));
    view->sliders[DesktopSettingsView::kEffects] =
        slider(b, card, "effects", y -= 150.0f, engine::tr("EFFECTS"));
    y -= 80.0f;
    const struct {
        DesktopSettingsView::ToggleId id;
        const char* name;
        const char* text;
    } toggles[] = {
        {DesktopSettingsView::kFullscreen, "fullscreen", engine::trMark("FULLSCREEN")},
        {DesktopSettingsView::kVsync, "vsync", engine::trMark("VSYNC")},
        {DesktopSettingsView::kPauseAway, "pauseaway", engine::trMark("PAUSE WHEN AWAY")},
        {DesktopSettingsView::kReducedMotion, "reducedmotion", engine::trMark("REDUCED MOTION")},
    };
    for (const auto& t : toggles)
        view->toggles[t.id] = choice(b, card, t.name, y -= 110.0f, engine::tr(t.text), mb::kGreen);
    view->fpscap = choice(b, card, "fpscap", y -= 125.0f, engine::tr("FRAME CAP"), mb::kBlue);
    view->fpscap.button->stepper = true;
    view->msaa = choice(b, card, "msaa", y -= 110.0f, engine::tr("ANTI-ALIASING"), mb::kBlue);
    view->msaa.button->stepper = true;
    mb::label(b, card, "msaanote", {0.5f, 1}, {kLabelX + 300.0f, y - 48.0f}, {600, 40},
              engine::tr("from the next start"), 30, {0.75f, 0.8f, 1.0f, 1.0f},
              TextAnchor::MiddleLeft);

    // KEYS (when the game has a key-binding page) and TEXT beside RESET TO DEFAULTS.
    y -= 160.0f;
    const bool withKeys = static_cast<bool>(keysPageOpener());
    if (withKeys) {
        view->keys = mb::button(b, card, "keys", {0.5f, 1}, {-315.0f, y}, {250, 110}, mb::kPurple,
                                engine::tr("KEYS"), 44);
        view->keysCanvas = canvas;
        view->openKeys = keysPageOpener();
    }
    view->text = mb::button(b, card, "text", {0.5f, 1}, {withKeys ? -50.0f : -180.0f, y},
                            {250, 110}, mb::kPurple, engine::tr("TEXT"), 44);
    view->reset = mb::button(b, card, "reset", {0.5f, 1}, {265.0f, y}, {350, 110}, mb::kOrange,
                             engine::tr("RESET TO DEFAULTS"), 32);
    Button* back = mb::button(b, card, "back", {0.5f, 0}, {0, 110}, {420, 130}, mb::kGreen,
                              engine::tr("BACK"), 60);
    back->cancel = true;
    view->back = back;

    addTextPage(b, canvas, *view);
    if (opener)
        opener->onClick.add([h = engine::Handle<GameObject>(panel)] {
            if (GameObject* p = h.get()) p->setActive(true);
        });
    return panel;
}
