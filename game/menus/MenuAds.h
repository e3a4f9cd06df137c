#pragma once
// Where the menus and the end-of-match panels meet the ad brokers: the rewarded video
// (reward types "power", "speed", "earning", "skin", "over"), the interstitial before
// every third match start, and the ad mediation's own video for the revive. The
// brokers live in Playerinfo; when none lives, a request shows nothing and no reward
// event ever comes, exactly as when an ad network has nothing to show.

#include <functional>
#include <string>

// Brings the analytics services up (a second call changes nothing).
void menuAnalyticsInit();

// True when this build can show rewarded videos at all: the screens leave their video
// buttons out otherwise.
bool menuHasRewardedVideo();
// A revive is worth offering: some video source can pay for it.
bool menuCanOfferRevive();

// Listeners on the brokers' static events, keyed by `owner` for the removal.
void subscribeRewardedVideo(const void* owner, std::function<void(const std::string&)> onReward);
void unsubscribeRewardedVideo(const void* owner);
void subscribeInterstitial(const void* owner, std::function<void()> onClosed);
void unsubscribeInterstitial(const void* owner);
// Both, for the main menu; false when there is nothing to listen to.
bool subscribeMenuAds(const void* owner, std::function<void(const std::string&)> onReward,
                      std::function<void()> onClosed);
void unsubscribeMenuAds(const void* owner);

// Requests; the answer comes only through the events above.
void showMenuRewardedVideo(const std::string& videotype, const std::string& view);
void showMenuInterstitial();

// The revive panel asks the ad mediation directly and hears its own reward report.
void subscribeRevive(const void* owner, std::function<void()> onReward);
void unsubscribeRevive(const void* owner);
// Shows the mediation's video when one is available; otherwise nothing.
void showReviveVideo();
