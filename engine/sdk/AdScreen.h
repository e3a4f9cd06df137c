#pragma once
// What a shown ad looks like on the desktop: a full-screen card labelled "AD" with a
// countdown of kCountdownSeconds, after which a close button appears, and a strip
// at the bottom of the screen while a banner is up.
//
// While the card is up it holds the game (Engine::hold, holder kHoldName), as a
// phone's frame loop stops under a full-screen video: the game's frames, its time and
// its frame-counted rules stand still and the last picture stays under the card, from
// the frame after the open to the frame the card closes in. The card owns the input
// (Input::setBlocked): the game and the UI under it see no pointer, keys or stick.
// Once closing is allowed, a click on the close button, Escape,
// Return or a gamepad button (A, B or Start) closes it; "LEARN MORE" on the card is
// the ad's click-through. Input stays blocked until the pointer and those keys are
// released, so the press that closed the ad never reaches the game.
//
// The simulated viewer (the `viewer` knob) plays the same card without a person:
// headless always, in the window only when the knob was set.
//
// Timeline of one shown ad, in real seconds since it opened (held frames count):
//   next frame      onImpression
//   1 s             (viewer click) onClick
//   2 s             (viewer close-early) onClose; (viewer destroy) onGone(false)
//   5 s             reward point: onRewardPoint, the close button appears
//   5 s             (viewer watch/click) onClose
//   after a close   next frame onGone(true)
// Every callback goes through SdkSystem's queue, in a later frame than its cause.

#include <functional>
#include <string>

#include "engine/core/Math.h"

namespace engine {
namespace ui {
struct UiDrawList;
}

struct FullScreenAd {
    std::string label;      // shown under "AD": "Rewarded video", "Interstitial" ...
    bool rewarded = false;  // shows "Reward in N" instead of "Close in N"
    std::function<void()> onImpression;
    std::function<void()> onRewardPoint;  // the viewer watched long enough for the reward
    std::function<void()> onClick;
    std::function<void()> onClose;
    std::function<void(bool closed)> onGone;  // the ad's screen is gone
};

class AdScreen {
public:
    static constexpr float kCountdownSeconds = 5.0f;
    static constexpr float kEarlySeconds = 2.0f;
    static constexpr float kClickSeconds = 1.0f;
    // The card's name as a holder of the game (Engine::hold).
    static constexpr const char* kHoldName = "full-screen ad";

    // Reference-screen rectangles (origin bottom left) of the card's two buttons.
    static constexpr Vec2 kCloseMin{900.0f, 1740.0f}, kCloseMax{1060.0f, 1900.0f};
    static constexpr Vec2 kLearnMin{290.0f, 520.0f}, kLearnMax{790.0f, 680.0f};
    // The banner strip along the bottom edge.
    static constexpr float kBannerHeight = 170.0f;

    // Opens the card. False (and nothing happens) while another card is up.
    [[nodiscard]] static bool open(FullScreenAd ad);
    static bool showing();
    static const std::string& label();
    static bool rewarded();
    // Seconds the current card has been up (0 when none).
    static float secondsShown();
    // The close button is there.
    static bool closable();
    // The player's close: only once closing is allowed. False otherwise.
    static bool closeByPlayer();
    static void clickByPlayer();
    // Ads this engine has shown (tests, scripts).
    static int shownCount();

    // The bottom banner strip (ad network or mediation banner).
    static void showBanner(std::string label);
    static void hideBanner();
    static bool bannerShown();
    static const std::string& bannerLabel();

    // Frame hooks, called by SdkSystem.
    static void handleInput();
    static void advance(bool simulatedViewer);

    // The card and the strip for the window, over `base` (the UI's list). Returns
    // `base` itself when nothing is up.
    static const ui::UiDrawList* drawOver(const ui::UiDrawList* base);
};

}  // namespace engine
