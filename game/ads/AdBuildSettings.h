#pragma once
// The build settings of the ad and partner services (CMake cache variables, see
// game/ads/AdSettings.cmake): the four ad network placements, each 16 digits, "_",
// 16 digits with the first group shared by the game; the ad mediation SDK's
// application key; the platform-side partner class and its key. No key is written
// in the code.

#include <string_view>

struct AdBuildSettings {
    static const std::string_view Rewarded1Id;
    static const std::string_view Rewarded2Id;
    static const std::string_view InterstitialId;
    static const std::string_view BannerId;
    static const std::string_view MediationAppKey;
    static const std::string_view PartnerClass;
    static const std::string_view PartnerKey;
};
