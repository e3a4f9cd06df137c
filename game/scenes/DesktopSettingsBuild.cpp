#include "game/scenes/DesktopSettingsBuild.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Language.h"
#include "engine/core/ReferenceScreen.h"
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

// How the pages are laid out (reference px, as built: the modal grows each card as a
// whole). At 100 % the page is one tall card. A card grows with the text size only
// as far as the screen has room, and the tall one has none, so for larger sizes the
// cards are narrower and short enough to grow by the whole text size (up to 150 %),
// and the page's rows go on two of them: sound and comfort first, the window's and
// the picture's rows, KEYS, TEXT and RESET TO DEFAULTS behind MORE.
struct Layout {
    float cardWidth = 1000.0f;
    float cardHeight = 1640.0f;
    float rowWidth = 880.0f;
    float choiceWidth = 260.0f;  // the button of a toggle or a choice
    float textPageHeight = 900.0f;
    bool twoPages = false;

    float labelX() const { return -rowWidth / 2.0f; }
    // The two buttons side by side at the bottom of a card of the two-page layout,
    // and the one beside a row's left edge (-1) or right edge (+1).
    float columnWidth() const { return (rowWidth - kColumnGap) / 2.0f; }
    float columnX(int side) const {
        return static_cast<float>(side) * (columnWidth() + kColumnGap) / 2.0f;
    }
    static constexpr float kColumnGap = 26.0f;
};

Layout layoutForTextSize() {
    Layout l;
    const float k = uibuild::textScale();
    if (k <= 1.0f) return l;
    // The widest card whose half, with the close button's jut the modal leaves room
    // for (40 px) and 10 px to spare, fits half the screen grown by the text size; no
    // narrower than the one for 150 %, whose rows still hold their captions. 1040 px
    // tall leaves the title ribbon on the screen at x1.5.
    const float grown = std::min(k, 1.5f);
    l.cardWidth = std::floor(2.0f * ((engine::kReferenceWidth / 2.0f - 10.0f) / grown - 40.0f));
    l.cardHeight = 1040.0f;
    l.rowWidth = l.cardWidth - 60.0f;
    // As wide as at 100 % while the captions keep 336 px and 20 px before the button.
    l.choiceWidth = std::min(260.0f, l.rowWidth - 356.0f);
    l.textPageHeight = 940.0f;
    l.twoPages = true;
    return l;
}

// A row's caption at the left of the card, `y` below its top, `width` wide.
void caption(SceneBuilder& b, GameObject* card, const Layout& l, const std::string& name, float y,
             const std::string& text, float width) {
    mb::label(b, card, name + "label", {0.5f, 1}, {l.labelX() + width / 2.0f, y}, {width, 70}, text,
              42, palette::kWhite, TextAnchor::MiddleLeft);
}

// A volume: its caption and value on one line, the track across the row under them.
DesktopSettingsView::Slider slider(SceneBuilder& b, GameObject* card, const Layout& l,
                                   const std::string& name, float y, const std::string& text) {
    DesktopSettingsView::Slider s;
    caption(b, card, l, name, y, text, std::min(600.0f, l.rowWidth - 220.0f));
    s.value = mb::label(b, card, name + "value", {0.5f, 1}, {l.rowWidth / 2.0f - 100.0f, y},
                        {200, 70}, "100%", 42, palette::kWhite, TextAnchor::MiddleRight);
    GameObject* track = uibuild::rect(b, card, name, {0.5f, 1}, {0, y - 70.0f}, {l.rowWidth, 64});
    auto* button = track->addComponent<Button>();
    button->targetGraphic = uibuild::image(track, "pill", mb::kPanelDark, true);
    button->stepper = true;
    button->pressedScale = 1.0f;  // it is dragged, not pushed
    GameObject* fill = uibuild::rect(b, track, "fill", {0, 0.5f}, {6, 0}, {l.rowWidth - 12.0f, 48});
    fill->getComponent<engine::ui::RectTransform>()->pivot = {0, 0.5f};
    uibuild::image(fill, "pill", mb::kBlue);
    s.track = button;
    s.fill = fill;
    return s;
}

// A button at the right of a row with its value written on it, `width` wide (the
// layout's choice width when 0); or, with `captionAbove`, the caption on a line of
// its own and the button across the row 85 px under it.
DesktopSettingsView::Choice choice(SceneBuilder& b, GameObject* card, const Layout& l,
                                   const std::string& name, float y, const std::string& text,
                                   engine::Vec4 color, float width = 0.0f, int size = 44,
                                   bool captionAbove = false) {
    if (width <= 0.0f) width = l.choiceWidth;
    Vec2 at{l.rowWidth / 2.0f - width / 2.0f, y};
    if (captionAbove) {
        caption(b, card, l, name, y, text, l.rowWidth);
        width = l.rowWidth;
        at = {0, y - 85.0f};
    } else {
        // Clear of the button, 20 px before it.
        caption(b, card, l, name, y, text, std::min(600.0f, l.rowWidth - width - 20.0f));
    }
    DesktopSettingsView::Choice c;
    Button* button = mb::button(b, card, name, {0.5f, 1}, at, {width, 96}, color, "", size);
    c.value = uibuild::text(uibuild::stretch(b, &button->gameObject(), "label"), "", size,
                            palette::kWhite);
    c.button = button;
    return c;
}

// A page's BACK (Escape, the pad's B), centred at the bottom of its card or, in the
// two-page layout, in the right-hand column.
Button* backButton(SceneBuilder& b, GameObject* card, float x = 0.0f, float width = 420.0f) {
    Button* back = mb::button(b, card, "back", {0.5f, 0}, {x, 110}, {width, 130}, mb::kGreen,
                              engine::tr("BACK"), 60);
    back->cancel = true;
    return back;
}

// The TEXT page: a card of its own over the desktop page, hidden until TEXT opens it.
void addTextPage(SceneBuilder& b, GameObject* canvas, const Layout& l, DesktopSettingsView& view) {
    GameObject* card = nullptr;
    GameObject* page =
        mb::modal(b, canvas, "textview", {l.cardWidth, l.textPageHeight}, engine::tr("TEXT"), card);
    // Narrow cards put each caption above its choice.
    const bool above = l.twoPages;
    const float step = above ? 190.0f : 130.0f;
    float y = above ? -140.0f : -170.0f;
    view.language =
        choice(b, card, l, "language", y, engine::tr("LANGUAGE"), mb::kBlue, 380.0f, 40, above);
    view.palette = choice(b, card, l, "palette", y -= step, engine::tr("RIVAL COLOURS"), mb::kBlue,
                          380.0f, 36, above);
    view.textSize = choice(b, card, l, "textsize", y -= step, engine::tr("TEXT SIZE"), mb::kBlue,
                           380.0f, 40, above);
    for (const DesktopSettingsView::Choice* c : {&view.language, &view.palette, &view.textSize})
        c->button->stepper = true;
    mb::label(b, card, "note", {0.5f, 1}, {0, y - (above ? 180.0f : 150.0f)}, {l.rowWidth, 50},
              engine::tr("Shown from the next screen on"), 34, {0.75f, 0.8f, 1.0f, 1.0f});
    view.textBack = backButton(b, card);
    view.textPage = page;
}

// The volumes from `y` down; returns the y of the last one.
float addSliders(SceneBuilder& b, GameObject* card, const Layout& l, DesktopSettingsView& view,
                 float y) {
    view.sliders[DesktopSettingsView::kMaster] =
        slider(b, card, l, "master", y, engine::tr("MASTER VOLUME"));
    view.sliders[DesktopSettingsView::kMusic] =
        slider(b, card, l, "musicvolume", y -= 150.0f, engine::tr("MUSIC"));
    view.sliders[DesktopSettingsView::kEffects] =
        slider(b, card, l, "effects", y -= 150.0f, engine::tr("EFFECTS"));
    return y;
}

// The toggles `ids`, in order, each 110 px under the one before (the first under `y`);
// returns the y of the last one.
float addToggles(SceneBuilder& b, GameObject* card, const Layout& l, DesktopSettingsView& view,
                 std::initializer_list<DesktopSettingsView::ToggleId> ids, float y) {
    static const struct {
        const char* name;
        const char* text;
    } kToggles[DesktopSettingsView::kToggleCount] = {
        {"fullscreen", engine::trMark("FULLSCREEN")},
        {"vsync", engine::trMark("VSYNC")},
        {"pauseaway", engine::trMark("PAUSE WHEN AWAY")},
        {"reducedmotion", engine::trMark("REDUCED MOTION")},
    };
    for (const DesktopSettingsView::ToggleId id : ids)
        view.toggles[id] = choice(b, card, l, kToggles[id].name, y -= 110.0f,
                                  engine::tr(kToggles[id].text), mb::kGreen);
    return y;
}

// The frame cap and the anti-aliasing, a little apart from the toggles above `y`,
// with the anti-aliasing's note under its caption; returns the y of the last row. One
// more choice goes at the end, `choice(..., y -= 110.0f, ...)`, clear of the note: the
// second card of the larger sizes has room for it above KEYS and TEXT. The one card
// of 100 % has none: its KEYS, TEXT and RESET follow `y` and would reach BACK.
float addChoices(SceneBuilder& b, GameObject* card, const Layout& l, DesktopSettingsView& view,
                 float y) {
    view.fpscap = choice(b, card, l, "fpscap", y -= 125.0f, engine::tr("FRAME CAP"), mb::kBlue);
    view.fpscap.button->stepper = true;
    view.msaa = choice(b, card, l, "msaa", y -= 110.0f, engine::tr("ANTI-ALIASING"), mb::kBlue);
    view.msaa.button->stepper = true;
    const float noteWidth = std::min(600.0f, l.rowWidth - l.choiceWidth - 20.0f);
    mb::label(b, card, "msaanote", {0.5f, 1}, {l.labelX() + noteWidth / 2.0f, y - 48.0f},
              {noteWidth, 40}, engine::tr("from the next start"), 30, {0.75f, 0.8f, 1.0f, 1.0f},
              TextAnchor::MiddleLeft);
    return y;
}

// Where KEYS and TEXT go: their row `y` from the card's top (`fromTop`) or bottom,
// each at its x; TEXT stands at `textAlone` when the game has no key-binding page
// (and so no KEYS).
struct PageButtons {
    float y;
    bool fromTop;
    float keys, text, textAlone;
    Vec2 size;
};

// KEYS (when the game has a key-binding page) and TEXT.
void addPageButtons(SceneBuilder& b, GameObject* canvas, GameObject* card,
                    DesktopSettingsView& view, const PageButtons& at) {
    const bool withKeys = static_cast<bool>(keysPageOpener());
    const Vec2 anchor{0.5f, at.fromTop ? 1.0f : 0.0f};
    if (withKeys) {
        view.keys = mb::button(b, card, "keys", anchor, {at.keys, at.y}, at.size, mb::kPurple,
                               engine::tr("KEYS"), 44);
        view.keysCanvas = canvas;
        view.openKeys = keysPageOpener();
    }
    view.text = mb::button(b, card, "text", anchor, {withKeys ? at.text : at.textAlone, at.y},
                           at.size, mb::kPurple, engine::tr("TEXT"), 44);
}

// The page as one card, for 100 %.
void addOnePage(SceneBuilder& b, GameObject* canvas, GameObject* card, const Layout& l,
                DesktopSettingsView& view) {
    using V = DesktopSettingsView;
    float y = addSliders(b, card, l, view, -150.0f) - 80.0f;
    y = addToggles(b, card, l, view, {V::kFullscreen, V::kVsync, V::kPauseAway, V::kReducedMotion},
                   y);
    y = addChoices(b, card, l, view, y);
    // KEYS and TEXT beside RESET TO DEFAULTS.
    y -= 160.0f;
    addPageButtons(b, canvas, card, view, {y, true, -315.0f, -50.0f, -180.0f, {250, 110}});
    view.reset = mb::button(b, card, "reset", {0.5f, 1}, {265.0f, y}, {350, 110}, mb::kOrange,
                            engine::tr("RESET TO DEFAULTS"), 32);
    view.back = backButton(b, card);
}

// The page on two cards: the volumes and the comfort toggles, with MORE beside BACK;
// behind MORE, a card of its own over the first, the window's and the picture's rows,
// KEYS and TEXT, and RESET TO DEFAULTS beside its BACK, which goes back to the first.
void addTwoPages(SceneBuilder& b, GameObject* canvas, GameObject* card, const Layout& l,
                 DesktopSettingsView& view) {
    using V = DesktopSettingsView;
    const float column = l.columnWidth();
    float y = addSliders(b, card, l, view, -140.0f) - 80.0f;
    addToggles(b, card, l, view, {V::kPauseAway, V::kReducedMotion}, y);
    view.more = mb::button(b, card, "more", {0.5f, 0}, {l.columnX(-1), 110}, {column, 130},
                           mb::kPurple, engine::tr("MORE"), 60);
    view.back = backButton(b, card, l.columnX(1), column);

    GameObject* more = nullptr;
    view.morePage = mb::modal(b, canvas, "desktopmore", {l.cardWidth, l.cardHeight},
                              engine::tr("DESKTOP"), more);
    y = addToggles(b, more, l, view, {V::kFullscreen, V::kVsync}, -30.0f);
    addChoices(b, more, l, view, y);
    // KEYS and TEXT stand on RESET and BACK, 20 px above them; the room above is kept
    // for one more choice row.
    addPageButtons(b, canvas, more, view,
                   {250, false, l.columnX(-1), l.columnX(1), l.columnX(-1), {column, 110}});
    view.reset = mb::button(b, more, "reset", {0.5f, 0}, {l.columnX(-1), 110}, {column, 130},
                            mb::kOrange, engine::tr("RESET TO DEFAULTS"), 32);
    view.moreBack = backButton(b, more, l.columnX(1), column);
}

}  // namespace

void setKeysPageOpener(KeysPageOpener open) {
    keysPageOpener() = std::move(open);
}

GameObject* addDesktopSettings(SceneBuilder& b, GameObject* canvas, Button* opener) {
    const Layout l = layoutForTextSize();
    GameObject* card = nullptr;
    GameObject* panel = mb::modal(b, canvas, "desktopview", {l.cardWidth, l.cardHeight},
                                  engine::tr("DESKTOP"), card);
    auto* view = panel->addComponent<DesktopSettingsView>();
    if (l.twoPages)
        addTwoPages(b, canvas, card, l, *view);
    else
        addOnePage(b, canvas, card, l, *view);
    addTextPage(b, canvas, l, *view);
    if (opener)
        opener->onClick.add([h = engine::Handle<GameObject>(panel)] {
            if (GameObject* p = h.get()) p->setActive(true);
        });
    return panel;
}
