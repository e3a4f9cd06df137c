/*
 * Holds a running match and lets it go again. Update() opens the panel on the pause key or when
 * the window goes to the background, and open() stops time and pauses the app. Resuming, a
 * confirmed quit, disabling and destroying all pass through close(), which undoes both. The
 * instance opened last is kept in a static handle, so paused() can be asked without a reference to
 * the object.
 */
#include "game/menus/MatchPause.h"

#include "engine/input/Input.h"
#include "engine/ui/Button.h"
#include "game/match/Timedown.h"
#include "game/menus/reborn.h"

namespace {
// The pause open now, if any.
engine::Handle<MatchPause>& current() {
    static engine::Handle<MatchPause> open;
    return open;
}
}  // namespace

bool MatchPause::paused() {
    const MatchPause* p = current().get();
    // close() leaves the handle set, so isopen has to be tested as well.
    return p && p->isopen;
}

void MatchPause::Start() {
    if (auto* b = resume.get()) b->onClick.add([this] { resumefunc(); }, this);
    if (auto* b = quit.get()) b->onClick.add([this] { quitfunc(); }, this);
    if (auto* b = yes.get()) b->onClick.add([this] { yesfunc(); }, this);
    if (auto* b = no.get())
        b->onClick.add(
            [this] {
                if (engine::GameObject* c = confirm.get()) c->setActive(false);
            },
            this);
    // Takes the present state as the starting point, so a match that starts with the window
    // already in the background does not count as having just gone away.
    m_wasInBackground = engine::Engine::current().inBackground();
}

void MatchPause::Update() {
    // The window going to the background opens the panel once; coming back leaves it
    // up, so the player picks the moment to go on.
    const bool background = engine::Engine::current().inBackground();
    const bool wentAway = background && !m_wasInBackground;
    // Updated even when pausing is refused, so a switch away while the results are up does not
    // open the panel later.
    m_wasInBackground = background;
    bool key = false;
    if (const engine::Input* in = engine::Input::get()) key = in->actionWentDown("pause");
    if (isopen) {
        // The else below keeps one press from closing the panel and opening it again in the same
        // frame.
        if (key) resumefunc();
    } else if ((key || wentAway) && canPause()) {
        open();
    }
}

bool MatchPause::canPause() const {
    const Timedown* t = timer.get();
    const engine::GameObject* results = gameover.get();
    return !(t && t->isover) && !(results && results->activeInHierarchy());
}

void MatchPause::open() {
    if (isopen) return;
    isopen = true;
    current() = this;
    engine::TimeState& time = engine::time();
    // Saved before the zero is written; the isopen test above keeps a second open() from saving
    // that zero as the scale to return to.
    m_timeScale = time.timeScale;
    time.timeScale = 0.0f;
    if (engine::GameObject* p = panel.get()) p->setActive(true);
    engine::Engine::current().pauseApplication(kPauser, true);
}

void MatchPause::close(float timeScale) {
    // OnDisable() and OnDestroy() call this whether or not the panel is up; without the test they
    // would overwrite the time scale with an old saved value.
    if (!isopen) return;
    isopen = false;
    if (engine::GameObject* c = confirm.get()) c->setActive(false);
    if (engine::GameObject* d = desktop.get()) d->setActive(false);
    if (engine::GameObject* p = panel.get()) p->setActive(false);
    engine::time().timeScale = timeScale;
    engine::Engine::current().pauseApplication(kPauser, false);
}

void MatchPause::resumefunc() {
    close(m_timeScale);
}

void MatchPause::quitfunc() {
    if (engine::GameObject* c = confirm.get()) c->setActive(true);
}

void MatchPause::yesfunc() {
    // Goes on at normal speed, not at the saved scale: a match held at 0.5 ends at 1.
    close(1.0f);
    // A revive offer that is up is declined: its results follow.
    if (reborn* r = offer.get(); r && r->gameObject().activeInHierarchy()) {
        r->cancelfunc();
        return;
    }
    // Otherwise the time is up now, as when the countdown reaches zero.
    if (Timedown* t = timer.get()) {
        t->time = 0;
        // This also makes canPause() false, so the pause key cannot open the panel again.
        t->isover = true;
    }
    if (engine::GameObject* results = gameover.get()) results->setActive(true);
}

void MatchPause::OnDisable() {
    close(m_timeScale);
}

void MatchPause::OnDestroy() {
    close(m_timeScale);
    for (auto* b : {resume.get(), quit.get(), yes.get(), no.get()})
        if (b) b->onClick.remove(this);
}

void MatchPause::reflect(engine::Fields& f) {
    f.add("panel", panel).add("resume", resume).add("quit", quit).add("confirm", confirm);
    f.add("yes", yes).add("no", no).add("timer", timer).add("gameover", gameover);
    f.add("offer", offer).add("isopen", isopen).add("desktop", desktop);
}
