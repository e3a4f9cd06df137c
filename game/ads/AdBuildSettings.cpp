#include "game/ads/AdBuildSettings.h"

// The values come from the build only; a build without them is not a build of the game.
#if !defined(CRUSH_AD_REWARDED1_ID) || !defined(CRUSH_AD_REWARDED2_ID) || \
    !defined(CRUSH_AD_INTERSTITIAL_ID) || !defined(CRUSH_AD_BANNER_ID) || \
    !defined(CRUSH_MEDIATION_APP_KEY) || !defined(CRUSH_PARTNER_CLASS) || \
    !defined(CRUSH_PARTNER_KEY)
#error "the ad build settings are missing: game/ads/AdSettings.cmake sets them"
#endif

const std::string_view AdBuildSettings::Rewarded1Id = CRUSH_AD_REWARDED1_ID;
const std::string_view AdBuildSettings::Rewarded2Id = CRUSH_AD_REWARDED2_ID;
const std::string_view AdBuildSettings::InterstitialId = CRUSH_AD_INTERSTITIAL_ID;
const std::string_view AdBuildSettings::BannerId = CRUSH_AD_BANNER_ID;
const std::string_view AdBuildSettings::MediationAppKey = CRUSH_MEDIATION_APP_KEY;
const std::string_view AdBuildSettings::PartnerClass = CRUSH_PARTNER_CLASS;
const std::string_view AdBuildSettings::PartnerKey = CRUSH_PARTNER_KEY;
