/*
 * Builds the panels drawn over a match and connects them to it in two steps. addEndPanels creates
 * the gear, the settings, the revive offer, the results and the pause cards on one canvas, in the
 * order in which they must cover each other, and stores the two end panels in the driver.
 * wireEndPanels runs later, searches the finished scene for the cars, the countdown and the pause
 * component, and gives the panels their references. Each builder makes a modal card, fills it, and
 * passes its component the texts and buttons that change during play.
 */
#include "game/scenes/MatchPanels.h"

#include "engine/core/GameObject.h"
#include "engine/core/Language.h"
#include "game/Palette.h"
#include "game/SceneNames.h"
#include "game/assets/MenuArt.h"
#include "game/match/Carinfo.h"
#include "game/match/PlayerC.h"
#include "game/match/Timedown.h"
#include "game/menus/KeyPrompt.h"
#include "game/menus/MatchPause.h"
#include "game/menus/MenuAds.h"
#include "game/menus/gameover.h"
#include "game/menus/reborn.h"
#include "game/menus/setup.h"
#include "game/scenes/DesktopSettingsBuild.h"
#include "game/scenes/EffectsBuild.h"
#include "game/scenes/MatchHud.h"
#include "game/scenes/MenuBuild.h"

using engine::GameObject;
using engine::SceneBuilder;
using engine::Vec2;
using engine::Vec4;
using engine::ui::Button;
using engine::ui::Text;
using engine::ui::TextAnchor;
using palette::kGold;
using palette::kWhite;
namespace mb = menubuild;
using menubuild::label;

namespace {

// Builds the results card. Texts that depend on the match start empty or at "0", and the gameover
// component gets pointers to most of them. The row texts are reached through the children of
// `name` instead, so the names given to the row's parts matter as much as the pointers.
GameObject* addResults(SceneBuilder& b, GameObject* canvas) {
    GameObject* card = nullptr;
    GameObject* panel = mb::modal(b, canvas, "gameover", {960, 1560}, "", card);
    auto* results = panel->addComponent<gameover>();
    results->title = label(b, card, "title", {0.5f, 1}, {0, -90}, {900, 120},
                           engine::tr("MATCH OVER"), 100, kGold);
    results->reason = label(b, card, "reason", {0.5f, 1}, {0, -180}, {900, 60}, "", 42);

    // The ranking: one row a car, the player's marked, under the column heads (kept
    // out of `name`, whose children are the rows).
    constexpr Vec4 kHead{0.7f, 0.76f, 0.95f, 1.0f};
    GameObject* heads = uibuild::rect(b, card, "heads", {0.5f, 1}, {0, -250}, {880, 44});
    label(b, heads, "place", {0, 0.5f}, {60, 0}, {120, 44}, engine::tr("PLACE"), 28, kHead);
    label(b, heads, "driver", {0, 0.5f}, {340, 0}, {420, 44}, engine::tr("DRIVER"), 28, kHead,
          TextAnchor::MiddleLeft);
    label(b, heads, "exp", {1, 0.5f}, {-150, 0}, {240, 44}, engine::tr("EXPERIENCE"), 28, kHead,
          TextAnchor::MiddleRight);
    // The box is 840 px high around -695, so its top lies 275 px below the card's top, just under
    // the column heads, which end at 272.
    GameObject* rows = uibuild::rect(b, card, "name", {0.5f, 1}, {0, -695}, {880, 840});
    // Rows are 88 px high on a 98 px pitch. The eighth is centred 736 px below the box's top and
    // ends 1055 px down the card, which is 505 px above its bottom. The payout panel's top is at
    // 485, so 20 px stay free; a ninth row would run into it.
    for (int i = 0; i < MatchPanelSettings::kRows; ++i) {
        GameObject* row = uibuild::rect(b, rows, "row" + std::to_string(i + 1), {0.5f, 1},
                                        {0, -50.0f - static_cast<float>(i) * 98.0f}, {860, 88});
        uibuild::image(row, "panel_rounded",
                       i % 2 ? mb::kPanelDark : Vec4(0.12f, 0.15f, 0.3f, 0.95f));
        // The gold tint is made before the row's labels, so they are drawn over it. "YOU" is a
        // child of the tint, so one switch shows or hides both; every row starts with it off.
        GameObject* self = uibuild::stretch(b, row, "self");
        uibuild::image(self, "panel_rounded", {1.0f, 0.8f, 0.25f, 0.35f});
        label(b, self, "you", {1, 0.5f}, {-330, 0}, {120, 60}, engine::tr("YOU"), 34, kGold);
        label(b, row, "place", {0, 0.5f}, {60, 0}, {90, 80}, std::to_string(i + 1), 48,
              i == 0 ? kGold : kWhite);
        label(b, row, "name", {0, 0.5f}, {330, 0}, {420, 80}, "", 44, kWhite,
              TextAnchor::MiddleLeft);
        label(b, row, "value", {1, 0.5f}, {-110, 0}, {180, 80}, "", 44, kWhite,
              TextAnchor::MiddleRight);
        self->setActive(false);
    }
    results->name = rows;

    GameObject* payout = uibuild::rect(b, card, "payout", {0.5f, 0}, {0, 420}, {860, 130});
    uibuild::image(payout, "panel_rounded", mb::kPanelDark);
    label(b, payout, "caption", {0, 0.5f}, {200, 0}, {360, 80}, engine::tr("YOU EARNED"), 44,
          kWhite, TextAnchor::MiddleLeft);
    uibuild::image(uibuild::rect(b, payout, "coin", {0.5f, 0.5f}, {120, 0}, {80, 80}), "icon_coin",
                   kWhite);
    results->textgold = label(b, payout, "textgold", {0.5f, 0.5f}, {290, 0}, {240, 90}, "0", 64,
                              kGold, TextAnchor::MiddleLeft);
    GameObject* balance = uibuild::rect(b, card, "balance", {0.5f, 0}, {0, 330}, {860, 60});
    label(b, balance, "caption", {0.5f, 0.5f}, {-110, 0}, {440, 60},
          engine::tr("Your gold before:"), 36, kWhite, TextAnchor::MiddleRight);
    results->textnowgold = label(b, balance, "textnowgold", {0.5f, 0.5f}, {230, 0}, {220, 60}, "0",
                                 36, kGold, TextAnchor::MiddleLeft);

    // With rewarded videos, two 390 px buttons sit at -215 and 215 and leave 40 px between them.
    // Without, NEXT is alone, centred and 560 px wide, and results->video is not assigned.
    const bool videos = menuHasRewardedVideo();
    Button* next = mb::button(b, card, "back", {0.5f, 0}, {videos ? -215.0f : 0.0f, 140},
                              {videos ? 390.0f : 560.0f, 150}, mb::kGreen, engine::tr("NEXT"), 64);
    results->back = next;
    if (videos) {
        Button* triple =
            mb::button(b, card, "video", {0.5f, 0}, {215, 140}, {390, 150}, mb::kPurple, "");
        uibuild::image(
            uibuild::rect(b, &triple->gameObject(), "play", {0.5f, 0.5f}, {-120, 0}, {70, 70}),
            "icon_play", kWhite);
        label(b, &triple->gameObject(), "text", {0.5f, 0.5f}, {45, 0}, {250, 100},
              engine::tr("x3 GOLD"), 56);
        addLoadingsign(b, &triple->gameObject());
        results->video = triple;
    }
    return panel;
}

// Builds the revive offer, which stays hidden until something activates it. The panel is made even
// when no revive can be offered, because the driver and the wiring step refer to it; just the
// button in it is optional.
GameObject* addRevive(SceneBuilder& b, GameObject* canvas) {
    GameObject* card = nullptr;
    GameObject* panel = mb::modal(b, canvas, "rebornview", {860, 980}, engine::tr("REVIVE?"), card);
    auto* offer = panel->addComponent<reborn>();
    offer->causetext = label(b, card, "cause", {0.5f, 1}, {0, -110}, {800, 60}, "", 44, kGold);
    label(b, card, "line", {0.5f, 1}, {0, -185}, {800, 60},
          engine::tr("Back into the derby where you fell"), 38);
    GameObject* dial = uibuild::rect(b, card, "dial", {0.5f, 0.5f}, {0, 60}, {320, 320});
    uibuild::image(dial, "circle", mb::kPanelDark);
    uibuild::image(uibuild::rect(b, dial, "rim", {0.5f, 0.5f}, {0, 0}, {330, 330}), "ring", kGold);
    // The "10" is what the dial shows until the reborn component, which holds this text, writes
    // another number.
    offer->text = label(b, dial, "text", {0.5f, 0.5f}, {0, 0}, {300, 220}, "10", 180, kGold);
    // When this is false, brebron is left unassigned and NO THANKS is the one button on the card,
    // so code that uses brebron has to allow for its absence.
    if (menuCanOfferRevive()) {
        Button* revive =
            mb::button(b, card, "brebron", {0.5f, 0}, {0, 270}, {560, 150}, mb::kGreen, "");
        uibuild::image(
            uibuild::rect(b, &revive->gameObject(), "play", {0.5f, 0.5f}, {-170, 0}, {80, 80}),
            "icon_play", kWhite);
        label(b, &revive->gameObject(), "text", {0.5f, 0.5f}, {50, 0}, {340, 110},
              engine::tr("REVIVE"), 64);
        offer->brebron = revive;
    }
    Button* no = mb::button(b, card, "cancel", {0.5f, 0}, {0, 110}, {420, 110}, mb::kPanelDark,
                            engine::tr("NO THANKS"), 46);
    // The cancel action, Escape on a keyboard, counts as declining the offer.
    no->cancel = true;
    offer->cancel = no;
    panel->setActive(false);
    return panel;
}

// Builds the settings card that the gear opens. The two switches are buttons with an empty caption
// and a separate label on top; setup gets both, the button for the click and the label for the
// words. "MUSIC ON" and "VIBRATION ON" are starting texts and are not read from the saved settings
// here.
GameObject* addSettings(SceneBuilder& b, GameObject* canvas) {
    GameObject* card = nullptr;
    GameObject* panel = mb::modal(b, canvas, "setup", {760, 760}, engine::tr("SETTINGS"), card);
    auto* view = panel->addComponent<setup>();
    Button* music = mb::button(b, card, "music", {0.5f, 0.5f}, {0, 120}, {560, 130}, mb::kBlue, "");
    view->musiclabel = label(b, &music->gameObject(), "label", {0.5f, 0.5f}, {0, 0}, {520, 100},
                             engine::tr("MUSIC ON"), 52);
    Button* shock = mb::button(b, card, "shock", {0.5f, 0.5f}, {0, -40}, {560, 130}, mb::kBlue, "");
    view->shocklabel = label(b, &shock->gameObject(), "label", {0.5f, 0.5f}, {0, 0}, {520, 100},
                             engine::tr("VIBRATION ON"), 52);
    Button* back = mb::button(b, card, "back", {0.5f, 0}, {0, 100}, {420, 130}, mb::kGreen,
                              engine::tr("RESUME"), 58);
    back->cancel = true;
    view->music = music;
    view->shock = shock;
    view->back = back;
    return panel;
}

// The pause panel and its "quit?" card over it; MatchPause, on the canvas, opens them.
void addPause(SceneBuilder& b, GameObject* canvas) {
    auto* pause = canvas->addComponent<MatchPause>();
    GameObject* card = nullptr;
    GameObject* panel = mb::modal(b, canvas, "pauseview", {760, 860}, engine::tr("PAUSED"), card);
    label(b, card, "line", {0.5f, 1}, {0, -170}, {700, 60}, engine::tr("The derby waits for you"),
          40);
    auto* prompt =
        label(b, card, "keys", {0.5f, 1}, {0, -228}, {700, 44}, "", 30, {0.7f, 0.76f, 0.95f, 1.0f})
            ->gameObject()
            .addComponent<KeyPrompt>();
    prompt->keyboard = engine::tr("{pause} or {back}: back to the derby");
    prompt->pad = engine::tr("START or B: back to the derby");
    Button* resume = mb::button(b, card, "resume", {0.5f, 0.5f}, {0, 40}, {560, 150}, mb::kGreen,
                                engine::tr("RESUME"), 64);
    resume->cancel = true;
    Button* quit = mb::button(b, card, "quit", {0.5f, 0}, {0, 110}, {480, 120}, mb::kPanelDark,
                              engine::tr("QUIT TO MENU"), 46);
    // This button belongs to the pause card, so it must be made before `card` is reused for the
    // quit question below.
    Button* desktop = mb::button(b, card, "desktop", {0.5f, 0.5f}, {0, -130}, {480, 110}, mb::kBlue,
                                 engine::tr("DESKTOP"), 50);
    pause->panel = panel;
    pause->resume = resume;
    pause->quit = quit;

    // modal() writes the new card into the same variable, so everything parented to `card` from
    // here on lands on the quit question. It is made after the pause panel and therefore covers
    // it.
    GameObject* ask = mb::modal(b, canvas, "quitconfirm", {760, 700}, engine::tr("QUIT?"), card);
    label(b, card, "line", {0.5f, 1}, {0, -160}, {700, 60}, engine::tr("End the match now?"), 44);
    label(b, card, "line2", {0.5f, 1}, {0, -225}, {700, 50},
          engine::tr("You keep the gold earned so far"), 36);
    Button* no = mb::button(b, card, "no", {0.5f, 0.5f}, {0, 0}, {560, 150}, mb::kGreen,
                            engine::tr("KEEP PLAYING"), 56);
    // Cancelling the question keeps the match going, so a stray Escape cannot end it.
    no->cancel = true;
    Button* yes = mb::button(b, card, "yes", {0.5f, 0}, {0, 110}, {480, 120}, mb::kPanelDark,
                             engine::tr("END MATCH"), 46);
    pause->confirm = ask;
    pause->no = no;
    pause->yes = yes;
    // Built last, so the desktop settings lie over both pause cards; the builder is handed the
    // button made earlier on the pause card.
    pause->desktop = addDesktopSettings(b, canvas, desktop);
}

}  // namespace

// Has to run before addMatchHud and addMatchProps, since the countdown and the explosion take
// driver->gameover, and the explosion also driver->rebornview, at the moment they are built.
// Called later, it would leave them without a panel.
void addEndPanels(SceneBuilder& b, GameObject* canvas, PlayerC* driver) {
    canvas->addComponent<MenuArt>()->paintAhead = false;
    // The gear, under the gold counter: Escape opens the settings from the match,
    // but the arrow keys steer the car, so it never takes the focus ring.
    const HudRow row = hudRow();
    // At a row growth of 1 the gear's centre is 90 px from the left edge and 200 px below the top;
    // a larger text size moves it to stay under the gold counter.
    Button* gear = mb::button(b, canvas, "setupbutton", {0, 1}, {row.gearX(), row.gearY()},
                              {110, 110}, mb::kPanel, "");
    uibuild::grow(&gear->gameObject(), row.k);
    uibuild::image(uibuild::rect(b, &gear->gameObject(), "icon", {0.5f, 0.5f}, {0, 0}, {70, 70}),
                   "icon_gear", kWhite);
    gear->navigable = false;
    gear->cancel = true;
    // After the gear, so the open panel covers it (and Escape then closes the panel).
    GameObject* settings = addSettings(b, canvas);
    // The click keeps a handle, not a raw pointer, and does nothing if the panel is gone by then.
    gear->onClick.add([h = engine::Handle<GameObject>(settings)] {
        if (GameObject* p = h.get()) p->setActive(true);
    });
    // Drawn over the settings: a match that ends while they are open shows its end.
    driver->rebornview = addRevive(b, canvas);
    driver->gameover = addResults(b, canvas);
    // The offer is created before the results so that it lies beneath them, which is why its link
    // to them can be set no earlier than here.
    if (auto* offer = driver->rebornview->getComponent<reborn>())
        offer->gameover = driver->gameover;
    // Over everything: a pause covers the revive offer too.
    addPause(b, canvas);
}

// Fills in the references that need the finished scene. Without a results panel it returns at once
// and leaves the revive offer and the pause unwired too, so addEndPanels must have run on the same
// driver.
void wireEndPanels(SceneBuilder& b, PlayerC* driver) {
    GameObject* results = driver->gameover.get();
    auto* panel = results ? results->getComponent<gameover>() : nullptr;
    if (!panel) return;
    panel->playerC = driver;
    // Clearing first keeps a second call from listing every car twice.
    panel->player.clear();
    b.forEachObject([&](GameObject& o) {
        if (o.compareTag(tags::kPlayer) || o.compareTag(tags::kCar))
            if (auto* info = o.getComponent<Carinfo>()) panel->player.emplace_back(info);
        // Only root objects count for these two names, so a child that happens to be called "game"
        // is passed over. If several objects match, the last one visited is kept.
        if (o.name() == "game" && !o.parent()) panel->zombie = &o;
        if (o.name() == names::kRivals && !o.parent()) panel->enemy = &o;
        if (o.getComponent<Timedown>()) panel->timer = &o;
    });
    if (auto* offer = driver->rebornview ? driver->rebornview->getComponent<reborn>() : nullptr) {
        offer->playerC = driver;
        offer->cardlist = driver->cargo;
    }
    // A second pass is needed because the first may meet the MatchPause before the countdown; by
    // now panel->timer is settled. If no Timedown exists, the pause gets a null timer.
    b.forEachObject([&](GameObject& o) {
        if (auto* pause = o.getComponent<MatchPause>()) {
            pause->timer = panel->timer.get() ? panel->timer->getComponent<Timedown>() : nullptr;
            pause->gameover = results;
            pause->offer =
                driver->rebornview ? driver->rebornview->getComponent<reborn>() : nullptr;
        }
    });
}
