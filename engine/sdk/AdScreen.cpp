/*
 * Runs one full-screen ad card at a time, plus a banner strip, with state kept in the current
 * SdkSystem. Opening a card blocks input and holds the engine. From then on handleInput() turns
 * presses into clicks and closes, while advance() handles the timed steps and the simulated
 * viewer. Both end the card through one function that clears the state first and posts the
 * callbacks, so those run after the card is down. Input is unblocked later, by handleInput().
 */
#include "engine/sdk/AdScreen.h"

#include "engine/core/Log.h"
#include "engine/input/Input.h"
#include "engine/sdk/SdkKnobs.h"
#include "engine/sdk/SdkSystem.h"

namespace engine {
namespace {

constexpr std::string_view kTag = "ads";
// Keys and gamepad buttons that close the card.
constexpr const char* kCloseKeys[] = {"Escape", "Return", "GamepadA", "GamepadB", "GamepadStart"};

// `up` tells whether the card fields mean anything; open() resets the per-card flags. `holdBlock`
// outlives the card, and the banner fields are independent of it.
struct ScreenState {
    bool up = false;
    FullScreenAd ad;
    double openedAt = 0;
    bool impressionSent = false;
    bool rewardPointPassed = false;
    bool clicked = false;
    bool pressOnClose = false, pressOnLearn = false;
    // After a close, input stays blocked until everything that could have closed
    // the card is released.
    bool holdBlock = false;
    int shown = 0;
    bool banner = false;
    std::string bannerLabel;
};

ScreenState& state() {
    return SdkSystem::current().service<ScreenState>();
}

bool inside(Vec2 p, Vec2 min, Vec2 max) {
    return p.x >= min.x && p.x <= max.x && p.y >= min.y && p.y <= max.y;
}

// The card holds the game while it is up.
void holdGame(bool on) {
    // There may be no current engine, and then there is nothing to hold or release.
    Engine* e = Engine::currentOrNull();
    if (!e) return;
    if (on)
        e->hold(AdScreen::kHoldName);
    else
        e->release(AdScreen::kHoldName);
}

// Callbacks left unset are dropped here, so callers need not test them.
void post(std::function<void()> fn) {
    if (fn) SdkSystem::post(0.0f, std::move(fn));
}

// Ends the card: a close (the ad's close callback, then its screen is gone) or the
// screen going away by itself.
void finish(bool closed) {
    ScreenState& s = state();
    if (!s.up) return;
    // A close right at the end of the countdown still comes after the reward point.
    if (closed && !s.rewardPointPassed &&
        AdScreen::secondsShown() >= AdScreen::kCountdownSeconds - 1e-4f) {
        // This test has to come before `up` is cleared, because secondsShown() returns 0 once the
        // card is down. The flag keeps the reward point from being posted twice.
        s.rewardPointPassed = true;
        post(s.ad.onRewardPoint);
    }
    // Moved out so that the state is empty before the callbacks are posted, leaving open() free to
    // accept a new card.
    FullScreenAd ad = std::move(s.ad);
    s.up = false;
    s.ad = FullScreenAd{};
    s.holdBlock = true;
    holdGame(false);
    // The close is posted before the gone callback. A screen that goes away by itself posts only
    // the latter, with false.
    if (closed) post(std::move(ad.onClose));
    if (ad.onGone) post([gone = std::move(ad.onGone), closed] { gone(closed); });
}

}  // namespace

bool AdScreen::open(FullScreenAd ad) {
    ScreenState& s = state();
    if (s.up) {
        logWarning(kTag, "an ad is already on screen; \"{}\" is not shown", ad.label);
        return false;
    }
    s.up = true;
    s.ad = std::move(ad);
    s.openedAt = SdkSystem::now();
    s.impressionSent = s.rewardPointPassed = s.clicked = false;
    s.pressOnClose = s.pressOnLearn = false;
    ++s.shown;
    // Without an Input nothing is blocked here; handleInput() sets the block again on each call
    // while the card is up.
    if (Input* in = Input::get()) in->setBlocked(true);
    holdGame(true);
    return true;
}

bool AdScreen::showing() {
    return state().up;
}
const std::string& AdScreen::label() {
    return state().ad.label;
}
bool AdScreen::rewarded() {
    return state().ad.rewarded;
}
float AdScreen::secondsShown() {
    const ScreenState& s = state();
    // Subtracted in double and only then narrowed, so a long running clock does not cost
    // precision.
    return s.up ? static_cast<float>(SdkSystem::now() - s.openedAt) : 0.0f;
}
bool AdScreen::closable() {
    // The small tolerance absorbs rounding: with a countdown of 5 seconds, 4.99995 would already
    // count as finished.
    return state().up && secondsShown() >= kCountdownSeconds - 1e-4f;
}
int AdScreen::shownCount() {
    return state().shown;
}

// The result tells callers whether the card went down, so they can stop using its state.
bool AdScreen::closeByPlayer() {
    if (!closable()) return false;
    finish(true);
    return true;
}

// Only the first click on a card is reported, and it leaves the card open.
void AdScreen::clickByPlayer() {
    ScreenState& s = state();
    if (!s.up || s.clicked) return;
    s.clicked = true;
    post(s.ad.onClick);
}

void AdScreen::showBanner(std::string label) {
    state().banner = true;
    state().bannerLabel = std::move(label);
}
void AdScreen::hideBanner() {
    state().banner = false;
    state().bannerLabel.clear();
}
bool AdScreen::bannerShown() {
    return state().banner;
}
const std::string& AdScreen::bannerLabel() {
    return state().bannerLabel;
}

void AdScreen::handleInput() {
    ScreenState& s = state();
    Input* in = Input::get();
    if (!in) return;
    if (!s.up) {
        if (!s.holdBlock) return;
        // The block lasts until the pointer and all the close keys are up, so the press that
        // closed the card does not carry on into the game.
        bool held = in->pointerHeldRaw();
        for (const char* k : kCloseKeys)
            held = held || in->keyHeldRaw(k);
        if (!held) {
            s.holdBlock = false;
            in->setBlocked(false);
        }
        return;
    }
    in->setBlocked(true);
    const Vec2 p = in->pointerPosition();
    // A button counts only if press and release both fall inside it, so sliding off before letting
    // go cancels.
    if (in->pointerWentDownRaw()) {
        s.pressOnClose = inside(p, kCloseMin, kCloseMax);
        s.pressOnLearn = inside(p, kLearnMin, kLearnMax);
    }
    if (in->pointerWentUpRaw()) {
        const bool onClose = s.pressOnClose && inside(p, kCloseMin, kCloseMax);
        const bool onLearn = s.pressOnLearn && inside(p, kLearnMin, kLearnMax);
        s.pressOnClose = s.pressOnLearn = false;
        // Stops after a successful close, because the state no longer describes a card. Before the
        // countdown ends the close is refused and processing goes on.
        if (onClose && closeByPlayer()) return;
        if (onLearn) clickByPlayer();
    }
    for (const char* k : kCloseKeys)
        if (in->keyWentDownRaw(k) && closeByPlayer()) return;
}

void AdScreen::advance(bool simulatedViewer) {
    ScreenState& s = state();
    if (!s.up) return;
    // Comes first, so the impression is posted ahead of any click, reward or close from the same
    // call.
    if (!s.impressionSent) {
        s.impressionSent = true;
        post(s.ad.onImpression);
    }
    const float t = secondsShown();
    const Viewer viewer = SdkKnobs::values().viewer;
    if (simulatedViewer) {
        // A clicking viewer does not leave here; the card goes on to the reward point and closes
        // there.
        if (viewer == Viewer::Click && t >= kClickSeconds) clickByPlayer();
        if (t >= kEarlySeconds - 1e-4f) {
            // Calls finish() directly because closeByPlayer() would refuse before the countdown is
            // over.
            if (viewer == Viewer::CloseEarly) return finish(true);
            if (viewer == Viewer::Destroy) return finish(false);
        }
    }
    if (!s.rewardPointPassed && t >= kCountdownSeconds - 1e-4f) {
        s.rewardPointPassed = true;
        post(s.ad.onRewardPoint);
    }
    // Runs after the reward point has been posted, so the reward callback is queued ahead of the
    // close.
    if (simulatedViewer && s.rewardPointPassed &&
        (viewer == Viewer::Watch || viewer == Viewer::Click))
        finish(true);
}

}  // namespace engine
