/*
 * Turns a press on a gallery entry into the player's chosen skin. Start() hooks the entry's own
 * Button to changeskin(), which ignores presses while activation is false; setactivation() raises
 * that flag and hides the lock picture. An accepted press moves the marker, stores the skin in
 * Playerinfo and then tells the menu.
 */
#include "game/menus/Selectskin.h"

#include <charconv>

#include "engine/ui/Button.h"
#include "engine/ui/RectTransform.h"
#include "game/menus/Startview.h"
#include "game/progress/Playerinfo.h"

void Selectskin::Start() {
    button = getComponent<engine::ui::Button>();
    if (auto* b = button.get()) b->onClick.add([this] { changeskin(); }, this);
}

void Selectskin::OnDestroy() {
    if (auto* b = button.get()) b->onClick.remove(this);
}

void Selectskin::setactivation() {
    activation = true;
    if (engine::GameObject* lock = gameObject().findChild("bg/lock")) lock->setActive(false);
}

void Selectskin::changeskin() {
    if (!activation) return;
    const std::string& label = gameObject().name();
    int number = 0;
    const auto [end, error] = std::from_chars(label.data(), label.data() + label.size(), number);
    // from_chars stops at the first character that is no digit, so the end test rejects "3a"; an
    // empty name fails through the error code. "12" passes and selects skin 11.
    if (error != std::errc{} || end != label.data() + label.size()) {
        engine::logError("menu", "skin entry \"{}\" is not named by its number", label);
        return;
    }
    placeMarker();
    Playerinfo::Instance().nowskin = number - 1;
    if (engine::GameObject* canvas = engine::find("Canvas"))
        if (auto* menu = canvas->getComponent<Startview>()) menu->changemode();
}

void Selectskin::placeMarker() {
    engine::GameObject* marker = select.get();
    if (!marker) return;
    marker->setParent(&gameObject(), false);
    if (auto* rt = marker->getComponent<engine::ui::RectTransform>()) {
        rt->setAnchors({0.5f, 0.5f}, {0.5f, 0.5f});
        rt->anchoredPosition = kMarkerAt;
    }
    marker->transform().setLocalPosition({kMarkerAt.x, kMarkerAt.y, 0.0f});
}

void Selectskin::reflect(engine::Fields& f) {
    f.add("activation", activation).add("button", button).add("select", select);
}
