/*
 * Initialises the social SDK and freezes game time under its screens. Both callbacks are static,
 * so they depend on no living component.
 */
#include "game/ads/SocialSDKStarter.h"

#include "engine/core/Engine.h"
#include "engine/sdk/SocialSdk.h"

void SocialSDKStarter::Awake() {
    if (engine::SocialSdk::isInitialized()) {
        engine::SocialSdk::activateApp();
        return;
    }
    engine::SocialSdk::init(&SocialSDKStarter::InitCallback, &SocialSDKStarter::OnHideUnity);
}

void SocialSDKStarter::InitCallback() {
    if (engine::SocialSdk::isInitialized()) engine::SocialSdk::activateApp();
}

void SocialSDKStarter::OnHideUnity(bool isGameShown) {
    // Without a running engine there is no time scale to set.
    if (engine::Engine* e = engine::Engine::currentOrNull())
        e->time().timeScale = isGameShown ? 1.0f : 0.0f;
}
