/*
 * Turns button presses into changed settings, a new button picture and an updated Playerinfo
 * field. Start sets no picture, so the buttons keep the ones they came with until the first press.
 */
#include "game/menus/setupview.h"

#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "game/progress/Playerinfo.h"

namespace {
void setPicture(engine::ui::Button* button, const std::string& sprite) {
    if (!button) return;
    if (auto* img = button->getComponent<engine::ui::Image>()) img->sprite = sprite;
}
}  // namespace

void setupview::Start() {
    if (auto* b = music.get()) b->onClick.add([this] { musicfunc(); }, this);
    if (auto* b = shock.get()) b->onClick.add([this] { shockfunc(); }, this);
    if (auto* b = back.get()) b->onClick.add([this] { backfunc(); }, this);
}

void setupview::OnDestroy() {
    for (auto* b : {music.get(), shock.get(), back.get()})
        if (b) b->onClick.remove(this);
}

void setupview::musicfunc() {
    // The picture is picked from the state before the flip, so this must stay above it: with music
    // on, the press shows music1 and then ismusic becomes false. shockfunc uses the same order.
    setPicture(music.get(), ismusic ? music1 : music2);
    ismusic = !ismusic;
    Playerinfo::Instance().music = ismusic;
}

void setupview::shockfunc() {
    setPicture(shock.get(), isshock ? shock1 : shock2);
    isshock = !isshock;
    Playerinfo::Instance().shake = isshock;
}

void setupview::backfunc() {
    gameObject().setActive(false);
}

void setupview::reflect(engine::Fields& f) {
    f.add("music", music)
        .add("shock", shock)
        .add("back", back)
        .add("ismusic", ismusic)
        .add("isshock", isshock);
    f.add("music1", music1).add("music2", music2).add("shock1", shock1).add("shock2", shock2);
}
