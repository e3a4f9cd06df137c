/*
 * Passes the menus' ad requests and listeners on to two brokers and to the ad mediation.
 * Subscribing stores a callback in a static event under the owner's pointer, and the matching
 * unsubscribe must be given that same pointer. Showing an ad is a separate call that returns no
 * result. The revive functions bypass the brokers and use the mediation's own reward event.
 */
#include "game/menus/MenuAds.h"

#include "engine/sdk/AdMediation.h"
#include "engine/sdk/AnalyticsSdk.h"
#include "game/ads/InterstitialAdScene.h"
#include "game/ads/RewardedVideoAdScene.h"

// The brokers raise static events; a listener is kept under its owner's key so the
// screen that leaves can take exactly its own away.

void menuAnalyticsInit() {
    engine::AnalyticsSdk::initialize();
}

bool menuHasRewardedVideo() {
    return true;
}

bool menuCanOfferRevive() {
    return true;
}

void subscribeRewardedVideo(const void* owner, std::function<void(const std::string&)> onReward) {
    RewardedVideoAdScene::RewardedVideo.add(std::move(onReward), owner);
}

void unsubscribeRewardedVideo(const void* owner) {
    RewardedVideoAdScene::RewardedVideo.remove(owner);
}

void subscribeInterstitial(const void* owner, std::function<void()> onClosed) {
    InterstitialAdScene::Interstitial.add(std::move(onClosed), owner);
}

void unsubscribeInterstitial(const void* owner) {
    InterstitialAdScene::Interstitial.remove(owner);
}

bool subscribeMenuAds(const void* owner, std::function<void(const std::string&)> onReward,
                      std::function<void()> onClosed) {
    subscribeRewardedVideo(owner, std::move(onReward));
    subscribeInterstitial(owner, std::move(onClosed));
    // Both listeners are added unconditionally, so the answer is true on every call.
    return true;
}

void unsubscribeMenuAds(const void* owner) {
    unsubscribeRewardedVideo(owner);
    unsubscribeInterstitial(owner);
}

void showMenuRewardedVideo(const std::string& videotype, const std::string& view) {
    // A null broker means no ad is requested: the call only logs a warning, and a caller waiting
    // for its reward callback gets nothing from it.
    if (RewardedVideoAdScene* broker = RewardedVideoAdScene::current()) {
        broker->ShowRewardedVideo(videotype, view);
        return;
    }
    engine::logWarning("ads", "no rewarded video broker; {} for {} shows nothing", videotype, view);
}

void showMenuInterstitial() {
    if (InterstitialAdScene* broker = InterstitialAdScene::current()) {
        broker->ShowInterstitial();
        return;
    }
    engine::logWarning("ads", "no interstitial broker; the match start waits for the next press");
}

void subscribeRevive(const void* owner, std::function<void()> onReward) {
    // The event hands over a placement that the caller's callback does not take, so a wrapper
    // drops it. The callback is moved into the wrapper and lives as long as the listener does.
    engine::AdMediation::rewardedVideoAdRewardedEvent().add(
        [cb = std::move(onReward)](const engine::MediationPlacement&) { cb(); }, owner);
}

void unsubscribeRevive(const void* owner) {
    engine::AdMediation::rewardedVideoAdRewardedEvent().remove(owner);
}

void showReviveVideo() {
    if (engine::AdMediation::isRewardedVideoAvailable()) engine::AdMediation::showRewardedVideo();
}
