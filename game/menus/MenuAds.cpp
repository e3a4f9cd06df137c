#include "game/menus/MenuAds.h"

#include "engine/core/Log.h"

// This build has no ad brokers yet: nothing can be shown, so no event ever comes.
// The requests say so in the log, the screens leave their video buttons out, and the
// interstitial start behaves as a failed interstitial (the menu stays, the next press
// starts the match).

void menuAnalyticsInit() {}

bool menuHasRewardedVideo() {
    return false;
}
bool menuCanOfferRevive() {
    return false;
}

void subscribeRewardedVideo(const void*, std::function<void(const std::string&)>) {}
void unsubscribeRewardedVideo(const void*) {}
void subscribeInterstitial(const void*, std::function<void()>) {}
void unsubscribeInterstitial(const void*) {}

bool subscribeMenuAds(const void* owner, std::function<void(const std::string&)> onReward,
                      std::function<void()> onClosed) {
    subscribeRewardedVideo(owner, std::move(onReward));
    subscribeInterstitial(owner, std::move(onClosed));
    return true;
}

void unsubscribeMenuAds(const void* owner) {
    unsubscribeRewardedVideo(owner);
    unsubscribeInterstitial(owner);
}

void showMenuRewardedVideo(const std::string& videotype, const std::string& view) {
    engine::logWarning("ads", "no rewarded video in this build ({} for {})", videotype, view);
}

void showMenuInterstitial() {
    engine::logWarning("ads", "no interstitial in this build");
}

void subscribeRevive(const void*, std::function<void()>) {}
void unsubscribeRevive(const void*) {}
void showReviveVideo() {
    engine::logWarning("ads", "no mediation video in this build");
}
