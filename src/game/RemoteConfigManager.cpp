/*
 * Supplies the game's tuning values by passing each typed getter's fixed key to the
 * FirebaseManager singleton. RegisterFirebaseStartup initialises that gateway and then has Init
 * hand it the table from Defaults. The class keeps no values of its own, so two calls to a getter
 * can differ if the gateway's answer changes between them.
 */
#include "game/RemoteConfigManager.h"

#include "engine/Device.h"
#include "game/GameRemoteKeys.h"

using QuorvaneFoundation::Firebase::FirebaseManager;
using QuorvaneFoundation::Firebase::RemoteConfigDefaults;

// The table is a function-local static, built on the first call and the same object on later ones,
// so the returned reference stays valid while the program runs. The kind of each value has to suit
// its getter: std::int64_t for keys read with GetLongValue, 2.0 for the one read with
// GetDoubleValue.
const RemoteConfigDefaults& RemoteConfigManager::Defaults() {
    static const RemoteConfigDefaults defaults = {
        {std::string(GameRemoteKeys::INTERSTITIAL_ADS_INTERVAL), std::int64_t{10}},
        {std::string(GameRemoteKeys::INTERSTITIAL_INTERVAL_SECONDS), std::int64_t{15}},
        {std::string(GameRemoteKeys::INTERSTITIAL_FROM_STARTUP_SECONDS), std::int64_t{30}},
        {std::string(GameRemoteKeys::SECONDS_SLEEP_SHOW_ADS), std::int64_t{10}},
        {std::string(GameRemoteKeys::SHOW_COOLDOWN_ADS), false},
        {std::string(GameRemoteKeys::NOT_SHOW_COOLDOWN_ADS_FOR_VERSION), std::string("0.0.5")},
        {std::string(GameRemoteKeys::IAP_ENABLED), true},
        {std::string(GameRemoteKeys::LATEST_VERSION), std::string("0.1.2")},
        {std::string(GameRemoteKeys::TIME_DELAY_ADS_IN_GAME), 2.0},
        {std::string(GameRemoteKeys::MINIMUM_SHOW_INTER_LEVEL), std::int64_t{2}},
        {std::string(GameRemoteKeys::NATIVE_ADS_ENABLED), false},
    };
    return defaults;
}

void RemoteConfigManager::Init() { FirebaseManager::Instance().InitializeFirebaseRemoteConfig(Defaults()); }

// The getters don't consult this flag; a caller that needs fetched values has to check it first.
bool RemoteConfigManager::IsRemoteConfigReady() { return FirebaseManager::Instance().IsRemoteConfigFetched(); }

std::int64_t RemoteConfigManager::GetInterstitialIntervalSeconds() {
    return GetLongValue(GameRemoteKeys::INTERSTITIAL_INTERVAL_SECONDS);
}
std::int64_t RemoteConfigManager::GetInterstitialFromStartupSeconds() {
    return GetLongValue(GameRemoteKeys::INTERSTITIAL_FROM_STARTUP_SECONDS);
}
std::int64_t RemoteConfigManager::GetSecondsSleepShowAds() { return GetLongValue(GameRemoteKeys::SECONDS_SLEEP_SHOW_ADS); }

bool RemoteConfigManager::ShouldShowInterstitialInGame() {
    std::optional<std::string> excluded = GetStringValue(GameRemoteKeys::NOT_SHOW_COOLDOWN_ADS_FOR_VERSION);
    // The match is on the exact text: with "0.0.5" configured, app version "0.0.5" gets false
    // here, while "0.0.6" goes on to the flag below. A missing string excludes no version.
    if (excluded && *excluded == engine::Device::facts().appVersion) return false;
    return GetBoolValue(GameRemoteKeys::SHOW_COOLDOWN_ADS);
}

bool RemoteConfigManager::IAPEnabled() { return GetBoolValue(GameRemoteKeys::IAP_ENABLED); }
std::string RemoteConfigManager::LatestVersion() {
    // An absent value becomes an empty string, so callers can't tell the two apart.
    return GetStringValue(GameRemoteKeys::LATEST_VERSION).value_or("");
}
float RemoteConfigManager::GetTimeDelayAdsInGame() {
    return static_cast<float>(GetDoubleValue(GameRemoteKeys::TIME_DELAY_ADS_IN_GAME));
}
std::int64_t RemoteConfigManager::GetMinimumShowInterLevel() {
    return GetLongValue(GameRemoteKeys::MINIMUM_SHOW_INTER_LEVEL);
}
bool RemoteConfigManager::IsNativeAdsEnabled() { return GetBoolValue(GameRemoteKeys::NATIVE_ADS_ENABLED); }

bool RemoteConfigManager::GetBoolValue(std::string_view key) { return FirebaseManager::Instance().GetRCBoolValue(key); }
std::optional<std::string> RemoteConfigManager::GetStringValue(std::string_view key) {
    return FirebaseManager::Instance().GetRCStringValue(key);
}
std::int64_t RemoteConfigManager::GetLongValue(std::string_view key) {
    return FirebaseManager::Instance().GetRCLongValue(key);
}
double RemoteConfigManager::GetDoubleValue(std::string_view key) {
    return FirebaseManager::Instance().GetRCDoubleValue(key);
}

void RegisterFirebaseStartup() {
    FirebaseManager::Instance().Initialize(true);
    RemoteConfigManager::Init();
}
