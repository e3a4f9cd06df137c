/*
 * Calls the partner class once at Start and discards the result.
 */
#include "game/ads/PartnerHook.h"

#include "engine/sdk/Partner.h"
#include "game/ads/AdBuildSettings.h"

void PartnerHook::Start() {
    (void)engine::Partner::onCreate(AdBuildSettings::PartnerClass, AdBuildSettings::PartnerKey);
}
