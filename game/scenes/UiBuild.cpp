/*
 * Builds UI elements as objects with a rectangle, to which a picture or label is then added, and
 * fits them to the player's text size. Sizes flow one way: grow() scales a control by what its
 * ancestors have not yet given, and fitToTextScale() gives a text only the part still lacking.
 * Both read the scales and boxes as they stand at the call, so a control must be grown before the
 * texts under it are made.
 */
#include "game/scenes/UiBuild.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Engine.h"
#include "engine/ui/Canvas.h"

namespace uibuild {

engine::GameObject* rect(engine::SceneBuilder& b, engine::GameObject* parent, std::string name,
                         engine::Vec2 anchor, engine::Vec2 position, engine::Vec2 size) {
    engine::GameObject* o = b.create(std::move(name), parent);
    auto* r = o->addComponent<engine::ui::RectTransform>();
    r->setAnchors(anchor, anchor);
    r->anchoredPosition = position;
    r->sizeDelta = size;
    return o;
}

engine::GameObject* stretch(engine::SceneBuilder& b, engine::GameObject* parent, std::string name) {
    engine::GameObject* o = b.create(std::move(name), parent);
    o->addComponent<engine::ui::RectTransform>()->stretchToParent();
    return o;
}

engine::ui::Image* image(engine::GameObject* o, std::string sprite, engine::Vec4 color,
                         bool raycastTarget) {
    auto* img = o->addComponent<engine::ui::Image>();
    // Panels and pills are nine-sliced: their rounded corners keep their size however
    // the element is stretched.
    if (sprite.starts_with("panel_") || sprite == "pill") img->type = engine::ui::ImageType::Sliced;
    // Moved only now, because the test above still reads the name.
    img->sprite = std::move(sprite);
    img->color = color;
    img->raycastTarget = raycastTarget;
    return img;
}

engine::ui::Text* text(engine::GameObject* o, std::string value, int size, engine::Vec4 color,
                       engine::ui::TextAnchor alignment, bool bold) {
    auto* t = o->addComponent<engine::ui::Text>();
    t->text = std::move(value);
    t->fontSize = size;
    t->color = color;
    t->alignment = alignment;
    t->fontStyle = bold ? engine::ui::FontStyle::Bold : engine::ui::FontStyle::Normal;
    t->effect = engine::ui::TextEffect::Outline;
    t->effectColor = {0.05f, 0.05f, 0.12f, 0.9f};
    t->raycastTarget = false;
    t->wrap = false;
    // Comes last, since it starts from the font size set above. It also measures the object's
    // rectangle, which must therefore exist before text() is called.
    fitToTextScale(*t);
    return t;
}

namespace {

// The height of the box a text is laid out in, as built (a stretched element takes
// its parent's); 0 when it is not known yet.
float boxHeight(const engine::GameObject& o) {
    for (const engine::GameObject* at = &o; at; at = at->parent()) {
        const auto* r = at->getComponent<engine::ui::RectTransform>();
        if (!r) return 0.0f;
        // With both anchors at one point, sizeDelta is the size itself, as rect() sets it.
        // Otherwise the search goes on with the parent.
        if (r->anchorMin == r->anchorMax) return r->sizeDelta.y;
    }
    return 0.0f;
}

}  // namespace

int textScalePercent() {
    const engine::Engine* e = engine::Engine::currentOrNull();
    // A setting below 100 counts as 100, so texts and controls never shrink by it.
    return e ? std::clamp(e->settings().uiScale, 100, 200) : 100;
}

float textScale() {
    return static_cast<float>(textScalePercent()) / 100.0f;
}

float grownScale(const engine::GameObject& o) {
    float k = 1.0f;
    for (const engine::GameObject* at = &o; at; at = at->parent())
        k *= at->transform().localScale().x;
    return k;
}

float grow(engine::GameObject* o, float room) {
    float inherited = o->parent() ? grownScale(*o->parent()) : 1.0f;
    if (inherited <= 0.0f) inherited = 1.0f;  // under a bar's fill, scaled to its fraction
    // At 150 % under a parent grown by 1.2, the control gets 1.5 / 1.2 = 1.25, or `room` if that
    // is less. A room below 1 counts as 1.
    const float k = std::clamp(textScale() / inherited, 1.0f, std::max(1.0f, room));
    o->transform().setLocalScale({k, k, 1.0f});
    return k;
}

void fitToTextScale(engine::ui::Text& t) {
    const int percent = textScalePercent();
    if (percent <= 100) return;
    // A text already on best fit keeps its own range as the base, so set minSize and maxSize
    // afresh before a second call, or maxSize is enlarged twice.
    if (!t.bestFit) {
        t.bestFit = true;
        t.minSize = t.fontSize;
        t.maxSize = t.fontSize;
    }
    // A grown control has already given its texts part of the size.
    const float grown = std::max(1.0f, grownScale(t.gameObject()));
    // Rounded up so the text stays at least its old size on screen: 40 under a control grown by
    // 1.5 becomes 27, shown as 40.5.
    t.minSize = std::max(1, static_cast<int>(std::ceil(static_cast<float>(t.minSize) / grown)));
    t.maxSize = std::max(t.minSize, static_cast<int>(static_cast<float>(t.maxSize) *
                                                     static_cast<float>(percent) / 100.0f / grown));
    // Accented capitals stand above the line box: leave them room in the box.
    if (const float box = boxHeight(t.gameObject()); box > 0.0f)
        t.maxSize = std::max(t.minSize, std::min(t.maxSize, static_cast<int>(box * 0.85f)));
}

engine::GameObject* canvas(engine::SceneBuilder& b, std::string name, int sortOrder) {
    engine::GameObject* o = b.create(std::move(name));
    o->addComponent<engine::ui::Canvas>()->sortOrder = sortOrder;
    o->addComponent<engine::ui::RectTransform>()->stretchToParent();
    return o;
}

}  // namespace uibuild
