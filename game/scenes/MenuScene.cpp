/*
 * Builds the main menu: a turning car on a stand in 3D, and over it one canvas with the top bar,
 * round side buttons, upgrade cards, the start button and the hidden panels. buildMenu runs the
 * helpers in order; each one creates its widgets and stores pointers to them in the component that
 * drives them, mostly Startview. Positions are worked out once, while the scene is built, from the
 * text scale at that moment. Several formulas depend on each other, so the heights of the top bar
 * and the cards also decide where the side buttons go. The gallery has to exist before the card
 * panel, which keeps a pointer to it.
 */
#include "game/scenes/MenuScene.h"

#include <algorithm>
#include <cmath>

#include "engine/audio/AudioSource.h"
#include "engine/core/Language.h"
#include "engine/render/Animator.h"
#include "engine/render/Camera.h"
#include "engine/render/Light.h"
#include "engine/render/MeshBuilder.h"
#include "engine/render/MeshRenderer.h"
#include "engine/ui/InputField.h"
#include "game/Palette.h"
#include "game/SceneNames.h"
#include "game/ads/AdServices.h"
#include "game/assets/CarModels.h"
#include "game/assets/MenuArt.h"
#include "game/menus/Achievementview.h"
#include "game/menus/Cardview.h"
#include "game/menus/MenuAds.h"
#include "game/menus/Selectskin.h"
#include "game/menus/Skinview.h"
#include "game/menus/Startview.h"
#include "game/menus/achievement.h"
#include "game/menus/boxview.h"
#include "game/menus/changescene.h"
#include "game/menus/setupview.h"
#include "game/progress/GameManager.h"
#include "game/progress/Playerinfo.h"
#include "game/scenes/DesktopSettingsBuild.h"
#include "game/scenes/EffectsBuild.h"
#include "game/scenes/HowToPlay.h"
#include "game/scenes/MenuBuild.h"

using engine::GameObject;
using engine::SceneBuilder;
using engine::Vec2;
using engine::Vec3;
using engine::Vec4;
using engine::ui::Button;
using engine::ui::Text;
using engine::ui::TextAnchor;
using palette::kGold;
using palette::kWhite;
namespace mb = menubuild;
using menubuild::label;

namespace {

// The upgrade cards' row: its bottom edge (reference px up from the screen's bottom),
// and how much the three cards grow side by side across the screen.
constexpr float kCardsBottom = 570.0f;

// The row is 3 * 330 + 2 * 20 = 1030 px wide and may fill 1060, which caps the growth at about
// 1.03. addUpgradeCard places the cards with this factor and buildMenu finds their top edge with
// it, so both must keep using the same function.
float cardGrowth() {
    // Three cards of 330 px, 20 apart, 10 px from the sides.
    return std::min(uibuild::textScale(), 1060.0f / 1030.0f);
}
// The loading panel's rival slots, seven in a column, grow at most this much.
constexpr float kLoadingSlotsRoom = 1.2f;

// The pills are 380 + 520 = 900 px wide together and may fill 1000, so the growth stops at about
// 1.11. buildMenu uses the same factor to find where the bar ends.
float topBarGrowth() {
    // The gold and the name pill side by side, 30 px from the sides, 20 apart.
    return std::min(uibuild::textScale(), 1000.0f / 900.0f);
}

// Each call makes a new material, so objects coloured through this helper do not share one.
engine::MaterialPtr toon(Vec4 color) {
    return std::make_shared<engine::Material>(color, "Toon");
}

// The stand with the chosen car turning on it, lit from above, and the camera.
GameObject* addShowroom(SceneBuilder& b) {
    GameObject* cam = b.create(names::kCamera);
    cam->setTag("MainCamera");
    // Aimed a little below the stand, so the car stands in the gap between the top
    // bar and the upgrade cards.
    const Vec3 eye{0.0f, 6.5f, -15.5f};
    cam->transform().setLocalPosition(eye);
    // The view direction is the target minus the eye, (0, -7.8, 15.5), which looks about 27
    // degrees down. Moving the eye alone keeps the aim, since the direction is taken from it.
    cam->transform().setRotation(engine::lookRotation(Vec3(0.0f, -1.3f, 0.0f) - eye));
    auto* camera = cam->addComponent<engine::Camera>();
    camera->fieldOfView = 42.0f;
    camera->backgroundColor = {0.12f, 0.15f, 0.3f, 1.0f};

    GameObject* sun = b.create("Directional Light");
    sun->transform().setLocalEulerAngles({55.0f, -30.0f, 0});
    sun->addComponent<engine::Light>()->intensity = 1.1f;

    engine::MeshBuilder floor;
    floor.setColor({0.16f, 0.2f, 0.38f, 1}).cylinder(30.0f, 0.1f, 48);
    b.create("floor")->addComponent<engine::MeshRenderer>(floor.build("menu-floor"), toon(kWhite));
    engine::MeshBuilder stand;
    stand.setColor({0.95f, 0.7f, 0.2f, 1}).cylinder(3.9f, 0.35f, 40);
    // The transform lifts the second, narrower disc onto the top of the first, which is 0.35 high.
    // It has to be set between the two cylinders, or both would start at the floor.
    stand.setTransform(glm::translate(engine::Mat4(1.0f), Vec3(0, 0.35f, 0)));
    stand.setColor({0.22f, 0.26f, 0.45f, 1}).cylinder(3.6f, 0.12f, 40);
    GameObject* standObj = b.create("stand");
    standObj->addComponent<engine::MeshRenderer>(stand.build("menu-stand"), toon(kWhite));

    GameObject* cargo = b.create("cargo");
    // The top of the stand: 0.35 for the lower disc plus 0.12 for the upper one. Change it along
    // with the discs, or the cars sink in or float.
    cargo->transform().setLocalPosition({0, 0.47f, 0});
    // Every skin's model is built now and only the chosen one is active, so another car can be
    // shown by switching objects on and off. An index outside 0 to kCarSkinCount - 1 would match
    // no model and leave the stand empty.
    const int shown = Playerinfo::Instance().nowskin;
    for (int skin = 0; skin < kCarSkinCount; ++skin) {
        GameObject* model = b.create("car" + std::to_string(skin), cargo);
        auto* r = model->addComponent<engine::MeshRenderer>(carMesh(skin), toon(kWhite));
        r->castShadow = true;
        r->shadowRadius = 2.6f;
        // The car of the chosen skin shows when the menu opens.
        model->setActive(skin == shown);
    }
    // The animation turns the parent, so whichever car is active turns with it. The last key, 360
    // degrees, is the same pose as the first, which hides the jump when the state starts over; one
    // turn in 9 s is 40 degrees a second on average.
    auto* spin = cargo->addComponent<engine::Animator>();
    spin->addState("turn", 9.0f, true)
        .key("", engine::AnimatedProperty::LocalEulerAngles, 0.0f, {0, 0, 0, 0})
        .key("", engine::AnimatedProperty::LocalEulerAngles, 9.0f, {0, 360, 0, 0});
    spin->defaultState = "turn";
    return cargo;
}

// One upgrade card: its name, icon, multiplier and the price button (or the video
// button in its place).
void addUpgradeCard(SceneBuilder& b, GameObject* parent, Startview& menu, const char* key,
                    const char* title, const char* icon, Vec4 color, float x) {
    // Both the distance from the middle and the half height are multiplied by the growth, so the
    // gaps scale with the cards and the bottom edge stays at kCardsBottom. At full growth the
    // outer cards' centres move from 350 to about 360 px, and 360 + 170 leaves 10 px at the side.
    const float grown = cardGrowth();
    GameObject* card = uibuild::rect(b, parent, std::string(key) + "card", {0.5f, 0},
                                     {x * grown, kCardsBottom + 200 * grown}, {330, 400});
    uibuild::grow(card, grown);
    uibuild::image(card, "panel_rounded_large", mb::kPanel);
    GameObject* head = uibuild::rect(b, card, "head", {0.5f, 1}, {0, -50}, {300, 80});
    uibuild::image(head, "panel_rounded", color);
    uibuild::text(uibuild::stretch(b, head, "title"), engine::tr(title), 44, kWhite);
    uibuild::image(uibuild::rect(b, card, "icon", {0.5f, 0.5f}, {0, 50}, {110, 110}), icon, kWhite);
    Text* mult = label(b, card, std::string(key) + "text", {0.5f, 0.5f}, {0, -40}, {300, 70},
                       "*1.00", 52, kGold);

    const std::string k(key);
    // The label is left empty because the button carries a coin and a separate price text, which
    // Startview needs a pointer to.
    Button* gold = mb::button(b, card, k, {0.5f, 0}, {0, 75}, {290, 110}, mb::kGreen, "");
    uibuild::image(uibuild::rect(b, &gold->gameObject(), "coin", {0.5f, 0.5f}, {-80, 0}, {64, 64}),
                   "icon_coin", kWhite);
    Text* money =
        label(b, &gold->gameObject(), k + "money", {0.5f, 0.5f}, {30, 0}, {180, 80}, "0", 52);

    // The key decides which three fields of Startview receive this card's widgets; the commas put
    // all three assignments under one if. A key other than these three would draw a card that the
    // menu has no pointers to.
    if (k == "power") menu.power = gold, menu.powertext = mult, menu.powermoney = money;
    if (k == "speed") menu.speed = gold, menu.speedtext = mult, menu.speedmoney = money;
    if (k == "earning") menu.earning = gold, menu.earningtext = mult, menu.earningmoney = money;

    // The free level of the day, for a video, while the gold is short. Only where
    // videos can be shown.
    if (!menuHasRewardedVideo()) return;
    // Same place and size as the gold button, so the two are meant to be shown in turn; this one
    // starts hidden. Where rewarded videos are unavailable the function has already returned, and
    // the menu's video fields are left as they were.
    Button* video =
        mb::button(b, card, k + "video", {0.5f, 0}, {0, 75}, {290, 110}, mb::kPurple, "");
    uibuild::image(uibuild::rect(b, &video->gameObject(), "play", {0.5f, 0.5f}, {-90, 0}, {60, 60}),
                   "icon_play", kWhite);
    Text* vlabel = label(b, &video->gameObject(), k + "videotext", {0.5f, 0.5f}, {10, 14},
                         {190, 50}, "*1.00", 40);
    label(b, &video->gameObject(), "free", {0.5f, 0.5f}, {10, -28}, {190, 40}, engine::tr("FREE"),
          30, kGold);
    addLoadingsign(b, &video->gameObject());
    video->gameObject().setActive(false);
    if (k == "power") menu.powervideo = video, menu.powervideotext = vlabel;
    if (k == "speed") menu.speedvideo = video, menu.speedvideotext = vlabel;
    if (k == "earning") menu.earningvideo = video, menu.earningvideotext = vlabel;
}

// The top bar: gold, the driver's name with its rename field, the rank badge. Its
// two columns grow from the screen's sides, as far as the row has room.
void addTopBar(SceneBuilder& b, GameObject* canvas, Startview& menu) {
    // Both rows are measured from the screen's top: a 40 px margin, a 100 px row, an 18 px gap and
    // an 84 px row, with only the rows growing. At k = 1 the centres lie at -90 and -200 and the
    // bar ends 242 px down. buildMenu repeats that end as 58 + 184 * k, so a change here has to be
    // made there too.
    const float k = topBarGrowth();
    const float row1 = -(40 + 50 * k), row2 = -(40 + 100 * k + 18 + 42 * k);
    // 190 is half the pill's width, so its left edge stays 30 px from the screen's side at any
    // growth; the name pill does the same on the right with 260.
    GameObject* goldBar =
        uibuild::rect(b, canvas, "goldbar", {0, 1}, {30 + 190 * k, row1}, {380, 100});
    uibuild::grow(goldBar, k);
    uibuild::image(goldBar, "pill", palette::kHudBackdrop);
    uibuild::image(uibuild::rect(b, goldBar, "coin", {0, 0.5f}, {55, 0}, {76, 76}), "icon_coin",
                   kWhite);
    menu.goldtext = label(b, goldBar, "goldtext", {0.5f, 0.5f}, {40, 0}, {260, 84}, "0", 56, kWhite,
                          TextAnchor::MiddleLeft);

    GameObject* nameBar =
        uibuild::rect(b, canvas, "namebar", {1, 1}, {-(30 + 260 * k), row1}, {520, 100});
    uibuild::grow(nameBar, k);
    uibuild::image(nameBar, "pill", palette::kHudBackdrop);
    menu.nametext = label(b, nameBar, "nametext", {0.5f, 0.5f}, {0, 0}, {480, 84}, "player", 50);

    GameObject* field =
        uibuild::rect(b, canvas, "inputfield", {1, 1}, {-(30 + 260 * k), row2}, {520, 84});
    uibuild::grow(field, k);
    uibuild::image(field, "pill", {1, 1, 1, 0.9f}, true);
    auto* input = field->addComponent<engine::ui::InputField>();
    input->characterLimit = 14;
    // The typed text and the hint use the same rectangle, so they appear in the same spot. Their
    // dark letters stand on an almost white pill, which is why the text effect is switched off for
    // both.
    Text* typed =
        label(b, field, "Text", {0.5f, 0.5f}, {0, 0}, {470, 70}, "", 40, {0.1f, 0.1f, 0.2f, 1});
    typed->effect = engine::ui::TextEffect::None;
    Text* hint = label(b, field, "Placeholder", {0.5f, 0.5f}, {0, 0}, {470, 70},
                       engine::tr("Tap to rename"), 36, {0.35f, 0.38f, 0.5f, 1});
    hint->effect = engine::ui::TextEffect::None;
    hint->fontStyle = engine::ui::FontStyle::Normal;
    input->textComponent = typed;
    input->placeholder = hint;
    menu.inputfield = input;

    GameObject* rankBar =
        uibuild::rect(b, canvas, "rankbar", {0, 1}, {30 + 190 * k, row2}, {380, 84});
    uibuild::grow(rankBar, k);
    uibuild::image(rankBar, "pill", palette::kHudBackdrop);
    GameObject* badgeObj = uibuild::rect(b, rankBar, "badge", {0, 0.5f}, {50, 0}, {90, 90});
    auto* badge = uibuild::image(badgeObj, MenuArt::rankSprite(0), {1, 1, 1, 0.45f});
    GameObject* fill = mb::bar(b, rankBar, "rankfill", {0.5f, 0.5f}, {45, -20}, {250, 22}, kGold);
    Text* points = label(b, rankBar, "ranktext", {0.5f, 0.5f}, {45, 14}, {250, 44}, "0/20", 34);
    // The fill is handed over as an object, because a bar shows its value through the horizontal
    // scale. The five sprites are added in rank order, so an index into imagelist is the rank
    // number.
    auto* rank = rankBar->addComponent<achievement>();
    rank->valuetxt = points;
    rank->image = badge;
    rank->valueimage = fill;
    for (int i = 0; i < 5; ++i)
        rank->imagelist.push_back(MenuArt::rankSprite(i));
}

// The skin gallery: a grid of the 21 skins, owned ones unlocked, the chosen one marked.
GameObject* addGallery(SceneBuilder& b, GameObject* canvas, Skinview*& out) {
    // Returns the panel to show and hide, and hands back its Skinview through `out` for the card
    // panel to use.
    GameObject* card = nullptr;
    GameObject* panel = mb::modal(b, canvas, "skinview", {980, 1560}, engine::tr("SKINS"), card);
    auto* gallery = panel->addComponent<Skinview>();
    gallery->close = mb::closeButton(b, card, "close");
    GameObject* content = uibuild::rect(b, card, "Content", {0.5f, 0.5f}, {0, -30}, {920, 1380});
    gallery->Content = content;
    GameObject* marker = nullptr;
    constexpr float kCell = 222.0f;
    for (int skin = 0; skin < kCarSkinCount; ++skin) {
        const int col = skin % MenuSettings::kGalleryColumns,
                  row = skin / MenuSettings::kGalleryColumns;
        // The 1.5 centres a grid of four columns, at x = -333, -111, 111 and 333, so it has to
        // change with kGalleryColumns. Cells of 222 px leave 18 px between the 204 px tiles.
        const Vec2 at{(static_cast<float>(col) - 1.5f) * kCell,
                      590.0f - static_cast<float>(row) * kCell};
        // Tiles are named from 1 while skins count from 0: skin 0 is the tile "1", but the model
        // "car0" in the showroom.
        GameObject* entry =
            uibuild::rect(b, content, std::to_string(skin + 1), {0.5f, 0.5f}, at, {204, 204});
        auto* frame = uibuild::image(entry, "panel_rounded", mb::kPanelDark, true);
        entry->addComponent<Button>()->targetGraphic = frame;
        GameObject* bg = uibuild::stretch(b, entry, "bg");
        uibuild::image(uibuild::rect(b, bg, "pic", {0.5f, 0.5f}, {0, 6}, {176, 176}),
                       MenuArt::skinSprite(skin), kWhite);
        // Each tile is built with its lock showing, whatever the player owns. The lock is added
        // after the picture so that its dark plate covers it.
        GameObject* lock = uibuild::rect(b, bg, "lock", {0.5f, 0.5f}, {0, 0}, {204, 204});
        uibuild::image(lock, "panel_rounded", {0.02f, 0.03f, 0.08f, 0.7f});
        uibuild::image(uibuild::rect(b, lock, "icon", {0.5f, 0.5f}, {0, 0}, {90, 90}), "icon_lock",
                       kWhite);
        auto* select = entry->addComponent<Selectskin>();
        // One check mark serves the whole grid. The first pass creates it inside the first tile,
        // and the later passes hand the same object to their own Selectskin. It belongs to that
        // tile, so it would go if the tile were destroyed before it had been moved.
        if (!marker) {
            marker =
                uibuild::rect(b, entry, "select", {0.5f, 0.5f}, Selectskin::kMarkerAt, {64, 64});
            uibuild::image(marker, "circle", mb::kGreen);
            uibuild::image(uibuild::rect(b, marker, "check", {0.5f, 0.5f}, {0, 0}, {44, 44}),
                           "icon_check", kWhite);
        }
        select->select = marker;
    }
    out = gallery;
    return panel;
}

// The card panel and, above it, the reveal popup.
GameObject* addCards(SceneBuilder& b, GameObject* canvas, Skinview* gallery) {
    // Builds two modals but returns only the card panel; the reveal popup is reached through the
    // caseview field set at the end.
    GameObject* card = nullptr;
    GameObject* panel =
        mb::modal(b, canvas, "casesview", {900, 1100}, engine::tr("CARD DRAW"), card);
    auto* cards = panel->addComponent<Cardview>();
    Button* close = mb::closeButton(b, card, "close");
    // The click action holds a handle instead of a bare pointer and checks what it yields, so a
    // press does nothing when the panel can no longer be found.
    close->onClick.add([h = engine::Handle<GameObject>(panel)] {
        if (GameObject* p = h.get()) p->setActive(false);
    });
    GameObject* back = uibuild::rect(b, card, "cardback", {0.5f, 0.5f}, {0, 150}, {380, 520});
    uibuild::image(back, "panel_rounded_large", mb::kOrange);
    uibuild::image(uibuild::rect(b, back, "icon", {0.5f, 0.5f}, {0, 0}, {200, 200}), "icon_star",
                   kWhite);
    cards->tiptext = label(b, card, "odds", {0.5f, 0.5f}, {0, -185}, {820, 60},
                           engine::tr("A new car skin, from everyday to legendary"), 34);
    Button* money =
        mb::button(b, card, "buymoney", {0.5f, 0}, {0, 230}, {560, 140}, mb::kGreen, "");
    uibuild::image(
        uibuild::rect(b, &money->gameObject(), "coin", {0.5f, 0.5f}, {-150, 0}, {80, 80}),
        "icon_coin", kWhite);
    cards->pricetext = label(b, &money->gameObject(), "price", {0.5f, 0.5f}, {60, 0}, {330, 100},
                             engine::tr("DRAW  600"), 56);
    cards->buymoney = money;
    // Without rewarded videos there is no second button, and buyvideo keeps the value Cardview
    // gave it.
    if (menuHasRewardedVideo()) {
        Button* video =
            mb::button(b, card, "buyvideo", {0.5f, 0}, {0, 80}, {560, 120}, mb::kPurple, "");
        uibuild::image(
            uibuild::rect(b, &video->gameObject(), "play", {0.5f, 0.5f}, {-150, 0}, {64, 64}),
            "icon_play", kWhite);
        label(b, &video->gameObject(), "text", {0.5f, 0.5f}, {45, 0}, {310, 90},
              engine::tr("FREE DRAW"), 48);
        addLoadingsign(b, &video->gameObject());
        cards->buyvideo = video;
    }
    cards->caseslist = uibuild::rect(b, card, "caseslist", {0.5f, 0}, {0, 40}, {100, 100});

    GameObject* popupCard = nullptr;
    GameObject* popup =
        mb::modal(b, canvas, "caseview", {760, 980}, engine::tr(boxview::kNewTitle), popupCard);
    auto* reveal = popup->addComponent<boxview>();
    // modal creates this ribbon only for a title that is not empty, and the result is used without
    // a check. The popup must therefore always be given a title, and the two names must match
    // those in modal.
    reveal->title = popupCard->findChild("ribbon/title")->getComponent<Text>();
    GameObject* glow = uibuild::rect(b, popupCard, "glow", {0.5f, 0.5f}, {0, 90}, {520, 520});
    uibuild::image(glow, "circle", {1.0f, 0.9f, 0.5f, 0.25f});
    reveal->image =
        uibuild::image(uibuild::rect(b, popupCard, "image", {0.5f, 0.5f}, {0, 90}, {440, 440}),
                       MenuArt::skinSprite(0), kWhite);
    reveal->pinzhi =
        uibuild::image(uibuild::rect(b, popupCard, "pinzhi", {0.5f, 0.5f}, {-250, 300}, {150, 150}),
                       MenuArt::qualitySprite(0), kWhite);
    GameObject* isNew =
        uibuild::rect(b, popupCard, "newimage", {0.5f, 0.5f}, {240, 300}, {190, 90});
    reveal->newimage = uibuild::image(isNew, "pill", mb::kRed);
    uibuild::text(uibuild::stretch(b, isNew, "text"), engine::tr("NEW"), 54, kWhite);
    // The popup has no X in its corner, so OK is also the button that Escape presses.
    Button* ok = mb::button(b, popupCard, "close", {0.5f, 0}, {0, 110}, {420, 130}, mb::kGreen,
                            engine::tr("OK"), 60);
    ok->cancel = true;
    reveal->close = ok;
    reveal->Skinview = gallery;
    // Pictures are added in skin order, so the skin number is the index into spritelist. The
    // quality badges below follow the same rule with 0 to 5.
    for (int skin = 0; skin < kCarSkinCount; ++skin)
        reveal->spritelist.push_back(MenuArt::skinSprite(skin));
    for (int badge = 0; badge < 6; ++badge)
        reveal->pinzhilist.push_back(MenuArt::qualitySprite(badge));
    cards->caseview = popup;
    return panel;
}

// One loop builds the three rows from a table, and each row's key names its objects and chooses
// the fields of Achievementview that receive them.
GameObject* addAchievements(SceneBuilder& b, GameObject* canvas) {
    GameObject* card = nullptr;
    GameObject* panel =
        mb::modal(b, canvas, "Achievemenview", {940, 1000}, engine::tr("ACHIEVEMENTS"), card);
    auto* view = panel->addComponent<Achievementview>();
    view->cancelbutton = mb::closeButton(b, card, "cancelbutton");
    struct Row {
        const char* key;
        const char* title;
        const char* icon;
    };
    // The titles are only marked for translation here; the tr call in the loop looks up the
    // translated text.
    const Row rows[] = {{"zombies", engine::trMark("Zombies run over"), "icon_skull"},
                        {"build", engine::trMark("Buildings flattened"), "icon_trophy"},
                        {"cars", engine::trMark("Rival cars smashed"), "icon_crown"}};
    // Row centres fall at 220, -40 and -300. The step of 260 leaves 30 px between rows 230 px
    // high.
    float y = 220.0f;
    for (const Row& r : rows) {
        GameObject* row =
            uibuild::rect(b, card, std::string(r.key) + "row", {0.5f, 0.5f}, {0, y}, {860, 230});
        uibuild::image(row, "panel_rounded", mb::kPanelDark);
        uibuild::image(uibuild::rect(b, row, "icon", {0, 0.5f}, {80, 0}, {110, 110}), r.icon,
                       kWhite);
        label(b, row, "title", {0, 1}, {420, -50}, {500, 60}, engine::tr(r.title), 40, kWhite,
              TextAnchor::MiddleLeft);
        Text* count = label(b, row, std::string(r.key) + "text", {0, 0.5f}, {420, -5}, {500, 60},
                            "0/0", 44, kGold, TextAnchor::MiddleLeft);
        // Across the 860 px row the icon ends at 135, the bar runs from 170 to 670 and the reward
        // starts at 685, so a wider bar would run into one of them.
        GameObject* fill =
            mb::bar(b, row, std::string(r.key) + "pr", {0, 0}, {420, 45}, {500, 34}, mb::kGreen);
        GameObject* reward = uibuild::rect(b, row, "reward", {1, 0.5f}, {-95, 0}, {160, 90});
        uibuild::image(uibuild::rect(b, reward, "coin", {0.5f, 0.5f}, {-50, 0}, {56, 56}),
                       "icon_coin", kWhite);
        Text* gold = label(b, reward, std::string(r.key) + "goldtext", {0.5f, 0.5f}, {25, 0},
                           {110, 60}, "0", 40);
        // The key is a plain character pointer, so it is turned into a string first; comparing the
        // pointers would compare addresses and not the text.
        if (std::string(r.key) == "zombies")
            view->zombiestext = count, view->zombiesgoldtext = gold, view->zombiespr = fill;
        if (std::string(r.key) == "build")
            view->buildtext = count, view->buildgoldtext = gold, view->buildpr = fill;
        if (std::string(r.key) == "cars")
            view->carstext = count, view->carsgoldtext = gold, view->carspr = fill;
        y -= 260.0f;
    }
    return panel;
}

// The two switches share one lambda, which builds the plate, rim and caption and returns just the
// button on top.
GameObject* addSettings(SceneBuilder& b, GameObject* canvas) {
    GameObject* card = nullptr;
    GameObject* panel = mb::modal(b, canvas, "setupview", {820, 920}, engine::tr("SETTINGS"), card);
    auto* view = panel->addComponent<setupview>();
    // Each switch is its picture on a round plate: the button's own image is the
    // picture the panel swaps, the plate and caption sit behind it.
    auto switchButton = [&](const char* name, engine::Vec2 at, const char* icon,
                            const char* caption) {
        GameObject* plate =
            uibuild::rect(b, card, std::string(name) + "plate", {0.5f, 0.5f}, at, {190, 190});
        uibuild::image(plate, "circle", mb::kBlue);
        uibuild::image(uibuild::rect(b, plate, "rim", {0.5f, 0.5f}, {0, 0}, {198, 198}), "ring",
                       {1, 1, 1, 0.8f});
        label(b, plate, "caption", {0.5f, 0}, {0, -34}, {300, 50}, engine::tr(caption), 36);
        GameObject* o = uibuild::rect(b, plate, name, {0.5f, 0.5f}, {0, 0}, {120, 120});
        auto* img = uibuild::image(o, icon, kWhite, true);
        auto* button = o->addComponent<Button>();
        button->targetGraphic = img;
        return button;
    };
    view->music = switchButton("music", {-180, 120}, "icon_music", engine::trMark("MUSIC"));
    view->shock = switchButton("shock", {180, 120}, "icon_vibration", engine::trMark("VIBRATION"));
    // The names ending in 1 are the "off" pictures and those ending in 2 the "on" ones. Both
    // switches are built with the "on" picture.
    view->music1 = "icon_music_off";
    view->music2 = "icon_music";
    view->shock1 = "icon_vibration_off";
    view->shock2 = "icon_vibration";
    Button* back = mb::button(b, card, "back", {0.5f, 0}, {0, 110}, {420, 130}, mb::kGreen,
                              engine::tr("BACK"), 60);
    // The panel has no X, so Escape presses BACK.
    back->cancel = true;
    view->back = back;
    // The desktop's own settings (volumes, window, comfort) are a page of their own.
    Button* desktop = mb::button(b, card, "desktop", {0.5f, 0.5f}, {0, -150}, {420, 110}, mb::kBlue,
                                 engine::tr("DESKTOP"), 50);
    // The desktop page is given the canvas as its parent, not this card, so hiding the settings
    // panel does not hide the page through its parent.
    addDesktopSettings(b, canvas, desktop);
    return panel;
}

// Unlike the modals this is a plain, fully opaque sheet over the whole canvas, with no card and no
// button to close it.
GameObject* addLoading(SceneBuilder& b, GameObject* canvas) {
    GameObject* panel = uibuild::stretch(b, canvas, "loading");
    uibuild::image(panel, "white", {0.07f, 0.08f, 0.17f, 1.0f}, true);
    auto* loader = panel->addComponent<changescene>();
    label(b, panel, "title", {0.5f, 1}, {0, -220}, {1000, 140}, engine::tr("GET READY!"), 110,
          kGold);
    label(b, panel, "subtitle", {0.5f, 1}, {0, -330}, {1000, 70},
          engine::tr("Your rivals in this derby"), 44);
    // The slots grow about the middle of their column, between the subtitle and the
    // progress line.
    const float grown = std::min(uibuild::textScale(), kLoadingSlotsRoom);
    for (int i = 0; i < MenuSettings::kRivalSlots; ++i) {
        // The middle one of seven slots stays at y = -30 and the others spread from it. Without
        // growth they run from 420 down to -480, 150 px apart; at 1.2 from 510 to -570, 180 px
        // apart. That leaves the top slot about 7 px under the subtitle, so there is no room for a
        // higher cap.
        const float y = -30.0f + (450.0f - static_cast<float>(i) * 150.0f) * grown;
        GameObject* slot =
            uibuild::rect(b, panel, "rival" + std::to_string(i), {0.5f, 0.5f}, {0, y}, {760, 130});
        uibuild::grow(slot, grown);
        uibuild::image(slot, "panel_rounded", mb::kPanel);
        // Icons and names are added once per slot in the same pass, so the same index in both
        // lists means the same rival.
        loader->icon.emplace_back(
            uibuild::image(uibuild::rect(b, slot, "icon", {0, 0.5f}, {80, 0}, {110, 110}),
                           MenuArt::skinSprite(0), kWhite));
        loader->nametext.emplace_back(label(b, slot, "name", {0, 0.5f}, {420, 0}, {480, 90}, "", 52,
                                            kWhite, TextAnchor::MiddleLeft));
    }
    // The rivals drive the everyday and rare cars; their pictures come from those.
    for (int skin : {0, 1, 2, 3, 7, 8, 9, 12})
        loader->resouresicon.push_back(MenuArt::skinSprite(skin));
    loader->progresstxt = label(b, panel, "progresstxt", {0.5f, 0}, {0, 220}, {900, 100},
                                engine::tr("LOADING...0%"), 70);
    panel->setActive(false);
    return panel;
}

// The showroom comes first because Startview is given its cargo object. The panels follow the
// menu's own widgets on the canvas, so that they lie over them when shown.
void buildMenu(SceneBuilder& b) {
    b.create("GameManager")->addComponent<GameManager>();
    // A menu started on its own brings the services up; after the splash they live on.
    addAdServices(b);
    GameObject* cargo = addShowroom(b);

    GameObject* canvas = uibuild::canvas(b, "Canvas", 0);
    canvas->addComponent<MenuArt>();
    auto* menu = canvas->addComponent<Startview>();
    menu->cargo = cargo;
    auto* click = canvas->addComponent<engine::AudioSource>();
    click->setClip("click");
    menu->audioSource = click;

    addTopBar(b, canvas, *menu);
    // Placed 10 px below the top bar, whose end is 58 + 184 * growth from the screen's top. The
    // button is kept because the panel it opens is built further down.
    engine::ui::Button* help = addHowToPlayButton(b, canvas, 58 + 184 * topBarGrowth() + 10);
    // The round buttons at the sides, between the upgrade cards and the top bar: they
    // grow from the screen's edges, two a column, as far as that room allows.
    const float cardsTop = kCardsBottom + 400 * cardGrowth();
    // Turned into a height from the screen's bottom, to compare it with cardsTop.
    const float topBarBottom = 1920 - (58 + 184 * topBarGrowth());
    // A column needs 458 px per unit of growth plus an 11 px gap: 140 from the lower button's
    // centre to the end of its caption, 229 between the centres and 89 for the upper rim. It keeps
    // 30 px above the cards and 20 px below the bar. With the cards and bar at full growth the
    // room allows about 1.34.
    const float side =
        std::min(uibuild::textScale(), (topBarBottom - 20 - (cardsTop + 30) - 11) / 458);
    // 89 is the rim's radius, so the rim stays 31 px from the screen's side. The heights are
    // relative to the middle of the screen, hence the -960: with no growth x is 120, lower 180 and
    // upper 420.
    const float x = 31 + 89 * side, lower = cardsTop + 30 + 140 * side - 960,
                upper = lower + 229 * side + 11;
    menu->skinbutton = mb::iconButton(b, canvas, "skinbutton", {0, 0.5f}, {x, upper}, "icon_star",
                                      mb::kPurple, engine::tr("SKINS"), side);
    menu->casesbutton = mb::iconButton(b, canvas, "casesbutton", {0, 0.5f}, {x, lower}, "icon_plus",
                                       mb::kOrange, engine::tr("CARDS"), side);
    menu->Achievemenbutton = mb::iconButton(b, canvas, "Achievemenbutton", {1, 0.5f}, {-x, upper},
                                            "icon_trophy", mb::kBlue, engine::tr("GOALS"), side);
    menu->setupbutton = mb::iconButton(b, canvas, "setupbutton", {1, 0.5f}, {-x, lower},
                                       "icon_gear", mb::kPanel, engine::tr("SETTINGS"), side);

    // 350 is a card's width of 330 plus the 20 px gap, before growth; addUpgradeCard scales it.
    addUpgradeCard(b, canvas, *menu, "power", engine::trMark("POWER"), "icon_skull", mb::kRed,
                   -350);
    addUpgradeCard(b, canvas, *menu, "speed", engine::trMark("SPEED"), "icon_arrow", mb::kBlue, 0);
    addUpgradeCard(b, canvas, *menu, "earning", engine::trMark("EARNING"), "icon_coin", mb::kOrange,
                   350);

    Button* start =
        mb::button(b, canvas, "start", {0.5f, 0}, {0, 370}, {700, 200}, mb::kGreen, "", 90);
    // At most 1040 px wide, which leaves 20 px at each side. The height is then about 297, and the
    // top edge at 519 still lies below the cards' bottom at 570.
    uibuild::grow(&start->gameObject(), 1040.0f / 700.0f);
    uibuild::image(
        uibuild::rect(b, &start->gameObject(), "play", {0.5f, 0.5f}, {-200, 0}, {100, 100}),
        "icon_play", kWhite);
    uibuild::text(
        uibuild::rect(b, &start->gameObject(), "label", {0.5f, 0.5f}, {60, 0}, {400, 150}),
        engine::tr("START"), 96, kWhite);
    menu->start = start;

    // addGallery fills this pointer and addCards passes it on to the reveal popup, so the two
    // calls cannot change places.
    Skinview* gallery = nullptr;
    menu->skinview = addGallery(b, canvas, gallery);
    menu->casesview = addCards(b, canvas, gallery);
    menu->Achievemenview = addAchievements(b, canvas);
    menu->setupview = addSettings(b, canvas);
    addHowToPlayPanel(b, canvas, help);
    // Built last, so that it covers the other panels as well as the menu.
    menu->loading = addLoading(b, canvas);
}

}  // namespace

// Only stores the builder under the menu's scene name; nothing is created until that scene is
// loaded, so this has to run first.
void registerMenuScene() {
    engine::SceneRegistry::registerScene(names::kMenuScene, buildMenu);
}
