#include "game/scenes/MatchHud.h"
#include "game/Palette.h"

#include <glm/gtc/matrix_transform.hpp>

#include "engine/render/Animator.h"
#include "engine/render/MeshBuilder.h"
#include "engine/render/MeshRenderer.h"
#include "engine/sdk/AdScreen.h"
#include "game/effects/TextPulse.h"
#include "game/match/CarTags.h"
#include "game/match/Champion.h"
#include "game/match/Leveltxt.h"
#include "game/match/MarkerSpacing.h"
#include "game/match/PlayerC.h"
#include "game/match/RivalStanding.h"
#include "game/match/Timedown.h"
#include "game/match/hp.h"
#include "game/match/sign.h"
#include "game/scenes/UiBuild.h"

using engine::GameObject;
using engine::SceneBuilder;
using engine::Vec2;
using engine::Vec3;
using engine::Vec4;

namespace {

using palette::kGold;
using palette::kWhite;
constexpr Vec4 kBackdrop = palette::kHudBackdrop;
// The marker's arrow: its centre's distance from the marker's, and its size (px).
constexpr float kSignArrowAt = 66.0f;
constexpr float kSignArrow = 52.0f;
// Least distance between two markers' centres: the rim's width and a little air.
constexpr float kSignGap = 112.0f;

// A gold crown with five points and jewels, its band on the origin.
engine::MeshPtr crownMesh() {
    engine::MeshBuilder m;
    m.setColor(kGold).cylinder(1.3f, 0.7f, 20);
    m.setColor({0.95f, 0.7f, 0.15f, 1}).cylinder(1.38f, 0.18f, 20);
    for (int i = 0; i < 5; ++i) {
        const float a = glm::radians(72.0f * static_cast<float>(i));
        const Vec3 at{std::sin(a) * 1.05f, 0.0f, std::cos(a) * 1.05f};
        m.setTransform(glm::translate(engine::Mat4(1.0f), at + Vec3(0, 0.75f, 0)) *
                       glm::rotate(engine::Mat4(1.0f), a, Vec3(0, 1, 0)) *
                       glm::rotate(engine::Mat4(1.0f), glm::radians(45.0f), Vec3(0, 0, 1)));
        m.setColor(kGold).box({0.6f, 0.6f, 0.25f});
        m.setTransform(glm::translate(engine::Mat4(1.0f), at + Vec3(0, 1.25f, 0)));
        m.setColor({1.0f, 0.95f, 0.7f, 1}).sphere(0.2f, 5, 8);
        m.setTransform(glm::translate(engine::Mat4(1.0f), at * 1.2f));
        m.setColor(i % 2 ? Vec4(0.2f, 0.5f, 1.0f, 1) : Vec4(0.95f, 0.15f, 0.25f, 1))
            .sphere(0.16f, 4, 6);
    }
    return m.build("crown");
}

void addCrown(SceneBuilder& b) {
    GameObject* leader = b.create("Champion");
    GameObject* crown = b.create("crown");
    GameObject* art = b.create("crownmesh", crown);
    art->transform().setLocalScale(Vec3(0.5f));
    art->addComponent<engine::MeshRenderer>(crownMesh(),
                                            std::make_shared<engine::Material>(kWhite, "Toon"));
    auto* anim = art->addComponent<engine::Animator>();
    anim->addState("spin", 2.4f, true)
        .key("", engine::AnimatedProperty::LocalEulerAngles, 0.0f, {0, 0, 0, 0})
        .key("", engine::AnimatedProperty::LocalEulerAngles, 2.4f, {0, 360, 0, 0})
        .key("", engine::AnimatedProperty::LocalPosition, 0.0f, {0, 0, 0, 0})
        .key("", engine::AnimatedProperty::LocalPosition, 1.2f, {0, 0.5f, 0, 0})
        .key("", engine::AnimatedProperty::LocalPosition, 2.4f, {0, 0, 0, 0});
    anim->defaultState = "spin";
    leader->addComponent<Champion>()->marker = crown;
}

// The countdown: "mm:ss" in a pill top right, and the big number of the last ten
// seconds over the middle of the arena.
void addTimer(SceneBuilder& b, GameObject* hud, PlayerC* driver) {
    const HudRow row = hudRow();
    GameObject* pill =
        uibuild::rect(b, hud, "Timedown", {1, 1}, {row.clockX(), row.rowY()}, {280, 96});
    uibuild::grow(pill, row.k);
    uibuild::image(pill, "pill", kBackdrop);
    GameObject* label = uibuild::rect(b, pill, "time", {0.5f, 0.5f}, {0, 0}, {260, 84});
    auto* clock = uibuild::text(label, "00:00", 60, kWhite);

    GameObject* big = uibuild::rect(b, hud, "Countdown", {0.5f, 0.5f}, {0, 330}, {600, 360});
    auto* number = uibuild::text(big, "10", 300, {1.0f, 0.86f, 0.25f, 1.0f});
    number->effectColor = {0.35f, 0.05f, 0.05f, 0.95f};
    big->addComponent<TextPulse>();
    big->setActive(false);

    auto* timer = pill->addComponent<Timedown>();
    timer->text = clock;
    timer->time = kMatchSeconds;
    timer->gameoverview = driver->gameover;
    timer->Countdown = big;
}

void outline(engine::ui::Text& t) {
    t.effect = engine::ui::TextEffect::Outline;
    t.effectColor = kStandingOutline;
}

// The floating label of a car: its driver name, and its level in a small pill with
// the strength chevron beside it (shown for rivals only). Texts and chevron are
// outlined in near black, so the standing's colour reads over road and buildings.
// The whole label grows with the player's text size: nothing sits beside it.
GameObject* carTag(SceneBuilder& b) {
    const float k = static_cast<float>(uibuild::textScalePercent()) / 100.0f;
    GameObject* root =
        uibuild::rect(b, nullptr, "cartag", {0.5f, 0.5f}, {0, -4000}, Vec2(420, 44) * k);
    outline(*uibuild::text(root, "", 30, kWhite));
    // Grown, the name's descenders reach a little further down than its box does, so
    // the pill moves down by a little more than the label grows (none at 100 %).
    const Vec2 levelAt = Vec2(0, -38.0f * k - 16.0f * (k - 1.0f));
    GameObject* bg = uibuild::rect(b, root, "levelbg", {0.5f, 0.5f}, levelAt, Vec2(104, 34) * k);
    uibuild::image(bg, "pill", {0.05f, 0.06f, 0.14f, 0.6f});
    outline(*uibuild::text(
        uibuild::rect(b, root, "level", {0.5f, 0.5f}, levelAt, Vec2(150, 34) * k), "", 24, kWhite));
    // The chevron over a slightly larger dark one: its outline.
    GameObject* cue =
        uibuild::rect(b, root, "cue", {0.5f, 0.5f}, Vec2(80, -38) * k, Vec2(46, 46) * k);
    uibuild::image(uibuild::rect(b, cue, "rim", {0.5f, 0.5f}, {0, 0}, Vec2(46, 46) * k),
                   "icon_chevron", kStandingOutline);
    uibuild::image(uibuild::rect(b, cue, "chevron", {0.5f, 0.5f}, {0, 0}, Vec2(30, 30) * k),
                   "icon_chevron", kWhite);
    cue->setActive(false);
    root->addComponent<Leveltxt>();
    return root;
}

// The off-screen marker of a rival: a dark badge with its level, a rim and an arrow
// toward the car in the colour of its standing, and a chevron over the level (up for
// a stronger rival, down for a weaker one). The marker's +x faces the screen centre,
// the arrow sits opposite; the chevron is a child of the level text, which the
// marker keeps upright.
GameObject* carSign(SceneBuilder& b) {
    GameObject* root = uibuild::rect(b, nullptr, "carsign", {0.5f, 0.5f}, {0, -4000}, {100, 100});
    GameObject* badge = uibuild::rect(b, root, "badge", {0.5f, 0.5f}, {0, 0}, {96, 96});
    uibuild::image(badge, "circle", {0.05f, 0.06f, 0.14f, 0.85f});
    GameObject* lv = uibuild::rect(b, badge, "lv", {0.5f, 0.5f}, {0, 0}, {96, 40});
    outline(*uibuild::text(lv, "", 28, kWhite));
    GameObject* chevron = uibuild::rect(b, lv, "chevron", {0.5f, 0.5f}, {0, 30}, {38, 38});
    uibuild::image(uibuild::rect(b, chevron, "rim", {0.5f, 0.5f}, {0, 0}, {48, 48}), "icon_chevron",
                   kStandingOutline);
    auto* cue = uibuild::image(uibuild::rect(b, chevron, "cue", {0.5f, 0.5f}, {0, 0}, {38, 38}),
                               "icon_chevron", kWhite);
    auto* rim = uibuild::image(uibuild::rect(b, badge, "rim", {0.5f, 0.5f}, {0, 0}, {104, 104}),
                               "ring", kWhite);
    GameObject* arrow =
        uibuild::rect(b, root, "arrow", {0.5f, 0.5f}, {-kSignArrowAt, 0}, {kSignArrow, kSignArrow});
    arrow->transform().setLocalEulerAngles({0, 0, 180});
    auto* pointer = uibuild::image(arrow, "icon_arrow", kWhite);
    auto* s = root->addComponent<sign>();
    s->tinted = {cue, rim, pointer};
    s->chevron = chevron;
    return root;
}

}  // namespace

HudRow hudRow() {
    // The gold counter (380 px) and the clock (280) 40 and 30 px from the sides, 20 apart.
    return {std::min(uibuild::textScale(), (1080.0f - 90.0f) / 660.0f)};
}

void addMatchHud(SceneBuilder& b, PlayerC* driver, GameObject* hint) {
    GameObject* hud = uibuild::canvas(b, "hud", -1);
    GameObject* labels = uibuild::stretch(b, hud, "labellist");
    GameObject* markers = uibuild::stretch(b, hud, "signlist");
    auto* spacing = markers->addComponent<MarkerSpacing>();
    spacing->topStrip = hudRow().topStrip();
    spacing->bottomStrip = engine::AdScreen::kBannerHeight;
    spacing->reach = kSignArrowAt + kSignArrow / 2.0f + 4.0f;
    spacing->gap = kSignGap;
    if (hint) spacing->keepAbove.emplace_back(hint->getComponent<engine::ui::RectTransform>());
    addTimer(b, hud, driver);

    auto* tags = hud->addComponent<CarTags>();
    tags->label = engine::loadTemplate("cartag");
    tags->marker = engine::loadTemplate("carsign");
    tags->labels = labels;
    tags->markers = markers;

    addCrown(b);
    // The building health-bar template arrives with the destructible buildings.
    b.create("hp")->addComponent<hp>();
}

void registerMatchHudTemplates() {
    engine::SceneRegistry::registerTemplate("cartag", carTag);
    engine::SceneRegistry::registerTemplate("carsign", carSign);
}
