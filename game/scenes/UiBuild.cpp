#include "game/scenes/UiBuild.h"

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
    return t;
}

engine::GameObject* canvas(engine::SceneBuilder& b, std::string name, int sortOrder) {
    engine::GameObject* o = b.create(std::move(name));
    o->addComponent<engine::ui::Canvas>()->sortOrder = sortOrder;
    o->addComponent<engine::ui::RectTransform>()->stretchToParent();
    return o;
}

}  // namespace uibuild
