/*
 * Flips the music and vibration settings from button presses and keeps three things in step: the
 * panel's own flag, the matching Playerinfo field and the label. Each press flips the flag first,
 * and the later steps read the new value. Music also starts or stops the tune on the camera rig.
 */
#include "game/menus/setup.h"

#include "engine/audio/AudioSource.h"
#include "engine/core/Language.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"
#include "game/SceneNames.h"
#include "game/progress/Playerinfo.h"

void setup::Start() {
    if (auto* b = music.get()) b->onClick.add([this] { musicfunc(); }, this);
    if (auto* b = shock.get()) b->onClick.add([this] { shockfunc(); }, this);
    if (auto* b = back.get()) b->onClick.add([this] { backfunc(); }, this);
    showLabels();
}

void setup::OnDestroy() {
    for (auto* b : {music.get(), shock.get(), back.get()})
        if (b) b->onClick.remove(this);
}

void setup::musicfunc() {
    ismusic = !ismusic;
    Playerinfo::Instance().music = ismusic;
    // The match's music follows the switch at once, not only at the next match.
    if (engine::GameObject* rig = engine::find(names::kCameraRig))
        if (auto* tune = rig->getComponent<engine::AudioSource>()) {
            // A tune that is already playing is left to run on.
            if (ismusic && !tune->isPlaying()) tune->play();
            if (!ismusic) tune->stop();
        }
    showLabels();
}

void setup::shockfunc() {
    isshock = !isshock;
    Playerinfo::Instance().shake = isshock;
    showLabels();
}

// Only hides the panel: the click handlers stay connected until OnDestroy, so it works again when
// next shown.
void setup::backfunc() {
    gameObject().setActive(false);
}

void setup::showLabels() {
    if (auto* t = musiclabel.get())
        t->text = ismusic ? engine::tr("MUSIC ON") : engine::tr("MUSIC OFF");
    if (auto* t = shocklabel.get())
        t->text = isshock ? engine::tr("VIBRATION ON") : engine::tr("VIBRATION OFF");
}

void setup::reflect(engine::Fields& f) {
    f.add("music", music)
        .add("shock", shock)
        .add("back", back)
        .add("ismusic", ismusic)
        .add("isshock", isshock);
}
