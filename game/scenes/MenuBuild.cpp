/*
 * Assembles the widgets shared by the menu screens from uibuild's rectangles, pictures and texts.
 * The button makers put a picture and a Button on one object and make that picture the button's
 * target graphic; the caller adds the click action to the Button it gets back. A modal comes back
 * hidden, with the card that the caller fills. Nothing is kept here between calls: the scene
 * builder makes the objects, and sizes follow from the arguments and the reference screen.
 */
#include "game/scenes/MenuBuild.h"

#include <algorithm>
#include <cmath>

#include "engine/core/ReferenceScreen.h"
#include "engine/sdk/AdScreen.h"
#include "game/Palette.h"
#include "game/effects/PanelPop.h"

using engine::GameObject;
using engine::Vec2;
using engine::Vec4;

namespace menubuild {
namespace {

constexpr float kScreenWidth = engine::kReferenceWidth;
constexpr float kScreenHeight = engine::kReferenceHeight;
// Least room between a grown card and the screen's edges (reference px).
constexpr float kMargin = 20.0f;
// How far a card's close button juts out past its right edge.
constexpr float kCloseJut = 40.0f;
// The title ribbon across a card's top edge.
constexpr Vec2 kRibbon{560, 120};

}  // namespace

// An empty label creates no "label" child at all, so a caller can lay out its own icon and text on
// the button.
engine::ui::Button* button(engine::SceneBuilder& b, GameObject* parent, std::string name,
                           Vec2 anchor, Vec2 position, Vec2 size, Vec4 color,
                           const std::string& label, int fontSize) {
    GameObject* o = uibuild::rect(b, parent, std::move(name), anchor, position, size);
    auto* img = uibuild::image(o, "panel_rounded", color, true);
    auto* button = o->addComponent<engine::ui::Button>();
    button->targetGraphic = img;
    if (!label.empty())
        uibuild::text(uibuild::stretch(b, o, "label"), label, fontSize, palette::kWhite);
    return button;
}

engine::ui::Button* iconButton(engine::SceneBuilder& b, GameObject* parent, std::string name,
                               Vec2 anchor, Vec2 position, const std::string& icon, Vec4 color,
                               const std::string& caption, float grown) {
    GameObject* o = uibuild::rect(b, parent, std::move(name), anchor, position, {170, 170});
    // The factor that grow returns replaces the requested one, because the caption's width below
    // has to match the scale really applied.
    grown = uibuild::grow(o, grown);
    auto* img = uibuild::image(o, "circle", color, true);
    auto* button = o->addComponent<engine::ui::Button>();
    button->targetGraphic = img;
    uibuild::image(uibuild::rect(b, o, "rim", {0.5f, 0.5f}, {0, 0}, {178, 178}), "ring",
                   {1, 1, 1, 0.8f});
    uibuild::image(uibuild::rect(b, o, "icon", {0.5f, 0.5f}, {0, 6}, {100, 100}), icon,
                   palette::kWhite);
    // As wide as the button's distance from the screen edge allows (120 px as built,
    // the rim 31 px from the edge).
    const float reach = std::abs(position.x) - 4.0f;
    // The caption is a child of the grown button, so its width is divided by the growth to come
    // out as 2 * reach on the screen. With x = 120 and no growth, reach is 116 and the caption 232
    // px wide. The absolute value lets buttons on the right edge, with a negative x, work the same
    // way.
    uibuild::text(uibuild::rect(b, o, "caption", {0.5f, 0}, {0, -30}, {2 * reach / grown, 50}),
                  caption, 34, palette::kWhite);
    return button;
}

engine::ui::Button* closeButton(engine::SceneBuilder& b, GameObject* card, std::string name) {
    // The centre lies 20 px inside the card's corner and half the button is 60 px, so 40 px stick
    // out. kCloseJut repeats that 40 for the fit in modal; change them together.
    GameObject* o = uibuild::rect(b, card, std::move(name), {1, 1}, {-20, -20}, {120, 120});
    auto* img = uibuild::image(o, "circle", kRed, true);
    auto* button = o->addComponent<engine::ui::Button>();
    button->targetGraphic = img;
    button->cancel = true;
    uibuild::image(uibuild::rect(b, o, "icon", {0.5f, 0.5f}, {0, 0}, {64, 64}), "icon_close",
                   palette::kWhite);
    return button;
}

GameObject* modal(engine::SceneBuilder& b, GameObject* parent, std::string name, Vec2 size,
                  const std::string& title, GameObject*& card) {
    GameObject* root = uibuild::stretch(b, parent, std::move(name));
    uibuild::image(root, "white", kDim, true);
    // The shadow is a sibling of the card, not its child, so it does not inherit the card's growth
    // and is scaled separately below.
    GameObject* shadow =
        uibuild::rect(b, root, "shadow", {0.5f, 0.5f}, {0, -16}, size + Vec2(60, 60));
    uibuild::image(shadow, "panel_shadow", {0, 0, 0, 0.6f});
    card = uibuild::rect(b, root, "card", {0.5f, 0.5f}, {0, kModalLift}, size);
    uibuild::image(card, "panel_rounded_large", kPanel, true);
    // The whole card grows with the text size, as far as the screen has room: 20 px
    // at the sides (10 beyond the close button, which juts out past the top right
    // corner), the banner strip below, the title ribbon (half above the card's top
    // edge) below the screen's top.
    const float above = kScreenHeight - kMargin - (kScreenHeight / 2.0f + kModalLift);
    const float below =
        kScreenHeight / 2.0f + kModalLift - engine::AdScreen::kBannerHeight - kMargin;
    const float ribbon = title.empty() ? 0.0f : kRibbon.y / 2.0f;
    // The tightest of the four limits wins. A 980 x 1560 card on a 1080 x 1920 screen could grow
    // 1040 / 980 = 1.06 by its width, but its close button allows only 530 / (490 + 40) = 1.0, so
    // it keeps its size.
    const float grown = uibuild::grow(
        card, std::min({(kScreenWidth - 2.0f * kMargin) / size.x,
                        (kScreenWidth / 2.0f - kMargin / 2.0f) / (size.x / 2.0f + kCloseJut),
                        above / (size.y / 2.0f + ribbon), below / (size.y / 2.0f)}));
    shadow->transform().setLocalScale({grown, grown, 1.0f});
    card->addComponent<PanelPop>();
    if (!title.empty()) {
        // The names "ribbon" and "title" form a path that callers look up to change the heading.
        // Neither object exists when the title is empty.
        GameObject* ribbon = uibuild::rect(b, card, "ribbon", {0.5f, 1}, {0, 0}, kRibbon);
        uibuild::image(ribbon, "panel_rounded", kOrange);
        uibuild::text(uibuild::stretch(b, ribbon, "title"), title, 64, palette::kWhite);
    }
    root->setActive(false);
    return root;
}

GameObject* bar(engine::SceneBuilder& b, GameObject* parent, std::string name, Vec2 anchor,
                Vec2 position, Vec2 size, Vec4 color) {
    // The name is copied for the back before it is moved into the fill, so this order must stay.
    GameObject* back = uibuild::rect(b, parent, name + "bg", anchor, position, size);
    uibuild::image(back, "pill", {0.03f, 0.04f, 0.1f, 0.8f});
    GameObject* fill =
        uibuild::rect(b, back, std::move(name), {0, 0.5f}, {4, 0}, size - Vec2(8, 8));
    // With the pivot on its left edge the fill starts 4 px inside the back and grows to the right.
    // A 500 x 34 bar gets a 492 x 26 fill, 246 px wide at a scale of 0.5. It starts empty, at
    // scale 0.
    fill->getComponent<engine::ui::RectTransform>()->pivot = {0, 0.5f};
    fill->transform().setLocalScale({0, 1, 1});
    uibuild::image(fill, "pill", color);
    return fill;
}

engine::ui::Text* label(engine::SceneBuilder& b, engine::GameObject* parent, std::string name,
                        engine::Vec2 anchor, engine::Vec2 position, engine::Vec2 size,
                        const std::string& value, int fontSize, engine::Vec4 color,
                        engine::ui::TextAnchor align) {
    return uibuild::text(uibuild::rect(b, parent, std::move(name), anchor, position, size), value,
                         fontSize, color, align);
}

}  // namespace menubuild
