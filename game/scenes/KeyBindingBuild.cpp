/*
 * Builds the page that lists the keyboard actions with the keys bound to them. Loading the
 * "keybindings" template runs the builder, which makes a modal card and puts a KeyBindingPage on
 * its root. For each entry of KeyBindings::actions() it adds a row button and hands the page the
 * row and its key text, then the hint line and two buttons.
 */
#include "game/scenes/KeyBindingBuild.h"

#include <string>

#include "engine/core/GameObject.h"
#include "engine/core/Language.h"
#include "engine/input/KeyBindings.h"
#include "game/menus/KeyBindingPage.h"
#include "game/scenes/MenuBuild.h"

using engine::GameObject;
using engine::SceneBuilder;
using engine::Vec2;
namespace mb = menubuild;

namespace {

// The card and its rows, reference px.
constexpr Vec2 kCard{960, 1500};
constexpr float kFirstRow = -190.0f;  // the first row's centre below the card's top
constexpr float kRowPitch = 122.0f;
constexpr Vec2 kRow{860, 106};
constexpr Vec2 kKeyPill{300, 78};

GameObject* keyBindingPage(SceneBuilder& b) {
    GameObject* card = nullptr;
    GameObject* root = mb::modal(b, nullptr, "keybindings", kCard, engine::tr("KEYS"), card);
    auto* page = root->addComponent<KeyBindingPage>();
    const auto actions = engine::KeyBindings::actions();
    for (std::size_t i = 0; i < actions.size(); ++i) {
        // Rows are 106 px high on a 122 px pitch, so 16 px stay free between them: the first
        // centre is at -190, the second at -312.
        const float y = kFirstRow - kRowPitch * static_cast<float>(i);
        engine::ui::Button* row = mb::button(b, card, std::string("key_") + actions[i].name,
                                             {0.5f, 1}, {0, y}, kRow, mb::kPanelDark, "");
        GameObject* o = &row->gameObject();
        mb::label(b, o, "action", {0, 0.5f}, {40 + 250, 0}, {500, 80}, engine::tr(actions[i].title),
                  40, palette::kWhite, engine::ui::TextAnchor::MiddleLeft);
        GameObject* pill =
            uibuild::rect(b, o, "keypill", {1, 0.5f}, {-30 - kKeyPill.x / 2, 0}, kKeyPill);
        uibuild::image(pill, "pill", KeyBindingPage::kPill);
        page->rows.emplace_back(row);
        // The text starts empty. rows and keys grow together, so the same index in both lists
        // means the same action.
        page->keys.emplace_back(
            uibuild::text(uibuild::stretch(b, pill, "key"), "", 38, palette::kGold));
    }
    // The hint sits where the next row would go. Eight actions put its lower edge 1206 px down the
    // card, above the buttons' top at 1325; nine would reach 1328 and touch them.
    const float below = kFirstRow - kRowPitch * static_cast<float>(actions.size());
    page->hint = mb::label(b, card, "hint", {0.5f, 1}, {0, below - 10}, {880, 60}, "", 34,
                           {0.8f, 0.85f, 1.0f, 1.0f});
    page->reset = mb::button(b, card, "reset", {0.5f, 0}, {-225, 110}, {410, 130}, mb::kOrange,
                             engine::tr("RESET KEYS"), 48);
    engine::ui::Button* back = mb::button(b, card, "back", {0.5f, 0}, {225, 110}, {410, 130},
                                          mb::kGreen, engine::tr("BACK"), 56);
    back->cancel = true;
    page->back = back;
    return root;
}

}  // namespace

void registerKeyBindingTemplate() {
    engine::SceneRegistry::registerTemplate("keybindings", keyBindingPage);
}
