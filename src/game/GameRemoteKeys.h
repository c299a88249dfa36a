/*
 * Names each remote key once as a compile-time constant, so a mistyped constant fails to compile
 * where a mistyped string would not.
 */
#pragma once
// The game's own remote-configuration keys; their defaults and getters are in
// RemoteConfigManager.

#include <string_view>

// The views point at string literals, which live for the whole run, so a copy of one never
// dangles.
struct GameRemoteKeys {
    static constexpr std::string_view INTERSTITIAL_ADS_INTERVAL = "interstitial_ads_interval";
    // A different key from interstitial_ads_interval despite the similar name; swapping the two
    // still compiles but asks for another entry.
    static constexpr std::string_view INTERSTITIAL_INTERVAL_SECONDS = "interstitial_interval_seconds";
    static constexpr std::string_view INTERSTITIAL_FROM_STARTUP_SECONDS = "interstitial_from_startup_seconds";
    static constexpr std::string_view SECONDS_SLEEP_SHOW_ADS = "seconds_sleep_show_ads";
    static constexpr std::string_view SHOW_COOLDOWN_ADS = "show_cooldown_ads";
    static constexpr std::string_view NOT_SHOW_COOLDOWN_ADS_FOR_VERSION = "not_show_cooldown_ads_for_version";
    static constexpr std::string_view IAP_ENABLED = "iap_enabled";
    static constexpr std::string_view LATEST_VERSION = "latest_version";
    static constexpr std::string_view TIME_DELAY_ADS_IN_GAME = "time_delay_ads_in_game";
    static constexpr std::string_view MINIMUM_SHOW_INTER_LEVEL = "minimum_show_inter_level";
    static constexpr std::string_view NATIVE_ADS_ENABLED = "native_ads_enabled";
};
