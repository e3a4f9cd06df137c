# Build settings of the ad and partner services: placement identifiers, the ad
# mediation SDK's application key, the partner class and its key. They are set per
# build (cmake -DCRUSH_AD_REWARDED1_ID=... ); the values here are placeholders of the
# right shape. Only game/ads/AdBuildSettings.cpp sees them.
set(CRUSH_AD_REWARDED1_ID "1000000000000001_2000000000000001" CACHE STRING "ad network placement: rewarded video 1")
set(CRUSH_AD_REWARDED2_ID "1000000000000001_2000000000000002" CACHE STRING "ad network placement: rewarded video 2 (server-validated)")
set(CRUSH_AD_INTERSTITIAL_ID "1000000000000001_2000000000000003" CACHE STRING "ad network placement: interstitial")
set(CRUSH_AD_BANNER_ID "1000000000000001_2000000000000004" CACHE STRING "ad network placement: bottom banner")
set(CRUSH_MEDIATION_APP_KEY "0a1b2c3d" CACHE STRING "ad mediation SDK application key (8 lowercase hex)")
set(CRUSH_PARTNER_CLASS "partner.StartupPartner" CACHE STRING "platform-side partner class")
set(CRUSH_PARTNER_KEY "0123456789ABCDEF0123456789ABCDEF" CACHE STRING "partner key (32 uppercase hex)")

# A value of the wrong shape is a build error, not an ad that silently never loads.
foreach(id CRUSH_AD_REWARDED1_ID CRUSH_AD_REWARDED2_ID CRUSH_AD_INTERSTITIAL_ID CRUSH_AD_BANNER_ID)
  if(NOT ${id} MATCHES "^[0-9][0-9][0-9][0-9][0-9][0-9][0-9][0-9][0-9][0-9][0-9][0-9][0-9][0-9][0-9][0-9]_[0-9][0-9][0-9][0-9][0-9][0-9][0-9][0-9][0-9][0-9][0-9][0-9][0-9][0-9][0-9][0-9]$")
    message(FATAL_ERROR "${id} must be 16 digits, '_', 16 digits (is '${${id}}')")
  endif()
endforeach()
if(NOT CRUSH_MEDIATION_APP_KEY MATCHES "^[0-9a-f][0-9a-f][0-9a-f][0-9a-f][0-9a-f][0-9a-f][0-9a-f][0-9a-f]$")
  message(FATAL_ERROR "CRUSH_MEDIATION_APP_KEY must be 8 lowercase hexadecimal characters")
endif()
string(LENGTH "${CRUSH_PARTNER_KEY}" partner_key_length)
if(NOT CRUSH_PARTNER_KEY MATCHES "^[0-9A-F]+$" OR NOT partner_key_length EQUAL 32)
  message(FATAL_ERROR "CRUSH_PARTNER_KEY must be 32 uppercase hexadecimal characters")
endif()
if(NOT CRUSH_PARTNER_CLASS MATCHES "^[A-Za-z_][A-Za-z0-9_.]*$")
  message(FATAL_ERROR "CRUSH_PARTNER_CLASS must be a class name")
endif()

set_property(SOURCE ${CMAKE_CURRENT_LIST_DIR}/AdBuildSettings.cpp TARGET_DIRECTORY crush_game APPEND PROPERTY COMPILE_DEFINITIONS
  CRUSH_AD_REWARDED1_ID="${CRUSH_AD_REWARDED1_ID}"
  CRUSH_AD_REWARDED2_ID="${CRUSH_AD_REWARDED2_ID}"
  CRUSH_AD_INTERSTITIAL_ID="${CRUSH_AD_INTERSTITIAL_ID}"
  CRUSH_AD_BANNER_ID="${CRUSH_AD_BANNER_ID}"
  CRUSH_MEDIATION_APP_KEY="${CRUSH_MEDIATION_APP_KEY}"
  CRUSH_PARTNER_CLASS="${CRUSH_PARTNER_CLASS}"
  CRUSH_PARTNER_KEY="${CRUSH_PARTNER_KEY}")
