/*
 * Takes ad objects through loading, showing and disposal, with load answers chosen by placement
 * role. A load posts its answer through the object the ad is registered with. A show wraps the ad
 * in a card whose callbacks check that the ad is still reachable before they touch it. The loaded
 * and shown flags change only after AdScreen has accepted the card. Roles are shared by the whole
 * process, while the initialised flag and load counts belong to the current SdkSystem.
 */
#include "engine/sdk/AdNetwork.h"

#include <map>

#include "engine/core/Log.h"
#include "engine/sdk/AdScreen.h"
#include "engine/sdk/SdkKnobs.h"
#include "engine/sdk/SdkSystem.h"

namespace engine {
namespace {

constexpr std::string_view kTag = "ads";

using Roles = std::map<std::string, PlacementRole, std::less<>>;

// Placement roles are build settings, described once a process (with the game's
// content), not part of one run.
Roles& placementRoles() {
    static Roles roles;
    return roles;
}

struct NetworkState {
    bool initialized = false;
    // The transparent comparator lets loadCount() search with a string_view without building a
    // string.
    std::map<std::string, int, std::less<>> loads;
};

NetworkState& state() {
    return SdkSystem::current().service<NetworkState>();
}

const FillKnob& fillFor(PlacementRole role) {
    const SdkKnobValues& k = SdkKnobs::values();
    switch (role) {
        case PlacementRole::Rewarded1:
            return k.rewarded1;
        case PlacementRole::Rewarded2:
            return k.rewarded2;
        case PlacementRole::Interstitial:
            return k.interstitial;
        case PlacementRole::Banner:
            return k.banner;
    }
    return k.rewarded1;
}

}  // namespace

void AdNetwork::initialize() {
    if (!state().initialized) logInfo(kTag, "ad network initialised");
    state().initialized = true;
}
bool AdNetwork::initialized() {
    return state().initialized;
}
void AdNetwork::describePlacement(std::string placementId, PlacementRole role) {
    placementRoles()[std::move(placementId)] = role;
}
// Uses find(), not operator[], so asking about an unknown placement adds no entry.
int AdNetwork::loadCount(std::string_view placementId) {
    auto it = state().loads.find(placementId);
    return it == state().loads.end() ? 0 : it->second;
}

// ---- NetworkAd ----------------------------------------------------------------------

NetworkAd::NetworkAd(std::string placementId, PlacementRole kindRole)
    : m_placementId(std::move(placementId)), m_kindRole(kindRole) {}

// Looked up on each call, so a placement described after the ad was made still takes effect at its
// next load or show.
PlacementRole NetworkAd::role() const {
    const Roles& roles = placementRoles();
    auto it = roles.find(m_placementId);
    return it == roles.end() ? m_kindRole : it->second;
}

// The posted task holds only a weak pointer, so a pending answer does not keep an abandoned ad
// alive. Locking it keeps the ad alive while `fn` runs, even if a callback drops the last outside
// reference. Reachability is tested when the task runs, since the ad may be disposed in between.
void NetworkAd::deliver(float delay, std::function<void(NetworkAd&)> fn) {
    std::weak_ptr<NetworkAd> self = weak_from_this();
    auto run = [self, fn = std::move(fn)] {
        if (auto ad = self.lock(); ad && ad->reachable()) fn(*ad);
    };
    SdkSystem::post(delay, std::move(run), m_via);
}

void NetworkAd::load() {
    if (m_disposed) return;
    // Counted at the start, so failed and replaced loads are included, while calls on a disposed
    // ad are not.
    ++state().loads[m_placementId];
    // Each load takes a new number. After two quick loads the first answer carries 1 while the
    // counter stands at 2, so it is dropped and only the second is reported.
    const int generation = ++m_loadGeneration;
    // Copied now, so the answer follows the knobs as they were at the call, not at delivery.
    const FillKnob fill = fillFor(role());
    deliver(SdkKnobs::values().latency, [generation, fill](NetworkAd& ad) {
        if (ad.m_loadGeneration != generation) return;  // a newer load replaced this one
        if (fill.fill) {
            // Set before the callback so that didLoad can call show() straight away.
            ad.m_loaded = true;
            if (ad.didLoad) ad.didLoad();
        } else if (ad.didFailWithError) {
            ad.didFailWithError(fill.failMessage);
        }
    });
}

// Only sets a flag. Pending answers and card callbacks test it when they run, and a card already
// on screen stays up.
void NetworkAd::dispose() {
    m_disposed = true;
}

// ---- full-screen ads ------------------------------------------------------------------

namespace {

// The card for a loaded network ad; every callback goes through the ad object.
// `rewardPoint` runs when the viewer has watched long enough, `beforeClose` just
// before the ad's close callback.
template <typename Ad>
FullScreenAd cardFor(Ad& ad, const char* label, bool rewarded, std::function<void()> Ad::*closeCb,
                     std::function<void()> Ad::*goneCb, std::function<void(NetworkAd&)> rewardPoint,
                     std::function<void(NetworkAd&)> beforeClose = {}) {
    // The card holds the ad while it is on screen, as the network holds a shown ad
    // even when the game has let go of it.
    std::shared_ptr<NetworkAd> strong = ad.shared_from_this();
    // Wraps a callback so that it owns the ad and runs only while the ad is reachable. The
    // downcast holds because `strong` was taken from an Ad.
    auto via = [strong](std::function<void(Ad&)> fn) {
        return [strong, fn = std::move(fn)] {
            if (strong->reachable()) fn(static_cast<Ad&>(*strong));
        };
    };
    FullScreenAd card;
    card.label = label;
    card.rewarded = rewarded;
    card.onImpression = via([](Ad& a) {
        if (a.willLogImpression) a.willLogImpression();
    });
    card.onClick = via([](Ad& a) {
        if (a.didClick) a.didClick();
    });
    // Left empty for ads without a reward; AdScreen skips empty callbacks.
    if (rewardPoint) card.onRewardPoint = via([rewardPoint](Ad& a) { rewardPoint(a); });
    card.onClose = via([closeCb, beforeClose](Ad& a) {
        if (beforeClose) beforeClose(a);
        // The ad may have been disposed by what ran before.
        if (a.reachable() && a.*closeCb) (a.*closeCb)();
    });
    // The wrapper takes no argument but this callback gets a bool, so the wrapper is built and
    // called on the spot.
    card.onGone = [via, goneCb](bool) {
        via([goneCb](Ad& a) {
            if (a.*goneCb) (a.*goneCb)();
        })();
    };
    return card;
}

}  // namespace

std::shared_ptr<RewardedVideoAd> RewardedVideoAd::create(std::string placementId) {
    // The constructor is not public, which rules out make_shared. Shared ownership is required,
    // because deliver() and cardFor() obtain their pointers from it.
    return std::shared_ptr<RewardedVideoAd>(
        new RewardedVideoAd(std::move(placementId), PlacementRole::Rewarded1));
}

void RewardedVideoAd::show() {
    // `m_shown` is never cleared, so even a successful second load does not let the same object
    // show again.
    if (isDisposed() || !m_loaded || m_shown) {
        logWarning(kTag, "rewarded video {} has no loaded video to show", placementId());
        return;
    }
    // What this one showing has come to: the reward point reached, the reward paid.
    struct Payout {
        bool reached = false;
        bool paid = false;
    };
    // Shared by the callbacks below, which outlive this function, so the reward point and the
    // close see the same flags.
    auto payout = std::make_shared<Payout>();
    auto pay = [payout](RewardedVideoAd& a) {
        if (payout->paid) return;
        // Set before the callback, so nothing the callback triggers can pay a second time.
        payout->paid = true;
        if (a.didEarnReward) a.didEarnReward();
    };
    const bool validated = role() == PlacementRole::Rewarded2;
    auto rewardPoint = [payout, pay, validated](NetworkAd& base) {
        auto& a = static_cast<RewardedVideoAd&>(base);
        payout->reached = true;
        // Without server validation the reward point is only noted, and payment waits for the
        // close.
        if (!validated) return;
        switch (SdkKnobs::values().validation) {
            case Validation::Ok:
                if (a.didSucceed) a.didSucceed();
                // didSucceed may have disposed the ad, in which case nothing is paid.
                if (a.reachable()) pay(a);
                break;
            case Validation::Fail:
                if (a.didFail) a.didFail();
                break;
            case Validation::None:
                break;  // the server never answers
        }
    };
    // After a successful validation `paid` is already true and this does nothing. After a failed
    // or absent one, `reached` is true and `paid` false, so the reward is paid here. An early
    // close leaves `reached` false and pays nothing.
    auto beforeClose = [payout, pay](NetworkAd& base) {
        if (payout->reached) pay(static_cast<RewardedVideoAd&>(base));
    };
    if (!AdScreen::open(cardFor<RewardedVideoAd>(*this, "Rewarded video", true,
                                                 &RewardedVideoAd::didClose,
                                                 &RewardedVideoAd::videoScreenDestroyed,
                                                 std::move(rewardPoint), std::move(beforeClose))))
        return;
    // Reached only when the card was accepted; an ad refused because another is on screen keeps
    // its loaded state and can be shown later.
    m_shown = true;
    m_loaded = false;
}

std::shared_ptr<InterstitialAd> InterstitialAd::create(std::string placementId) {
    return std::shared_ptr<InterstitialAd>(
        new InterstitialAd(std::move(placementId), PlacementRole::Interstitial));
}

void InterstitialAd::show() {
    if (isDisposed() || !m_loaded || m_shown) {
        logWarning(kTag, "interstitial {} has no loaded ad to show", placementId());
        return;
    }
    // The empty last argument means no reward handler, so reaching the end of the countdown has no
    // effect on this ad.
    if (!AdScreen::open(cardFor<InterstitialAd>(*this, "Interstitial", false,
                                                &InterstitialAd::didClose,
                                                &InterstitialAd::screenDestroyed, {})))
        return;
    m_shown = true;
    m_loaded = false;
}

std::shared_ptr<BannerAd> BannerAd::create(std::string placementId, BannerSize) {
    return std::shared_ptr<BannerAd>(new BannerAd(std::move(placementId), PlacementRole::Banner));
}

// Does not set `m_shown`, so a loaded banner may be put up repeatedly.
void BannerAd::showAt(BannerPosition) {
    if (isDisposed() || !m_loaded) {
        logWarning(kTag, "banner {} has not loaded; nothing to show", placementId());
        return;
    }
    m_onScreen = true;
    AdScreen::showBanner("Banner");
}

void BannerAd::dispose() {
    // Only a banner that was put up hides the strip, so disposing one that was never shown leaves
    // the strip alone. Clearing the flag keeps a second dispose from hiding it again.
    if (m_onScreen) AdScreen::hideBanner();
    m_onScreen = false;
    NetworkAd::dispose();
}

}  // namespace engine
