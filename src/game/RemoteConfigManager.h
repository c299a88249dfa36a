#pragma once
// The game's remote-configuration values: its in-app defaults, handed to the
// kit's gateway at start-up, and typed getters that always answer (the
// in-app default until the service has a value).

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "kit/firebase/FirebaseManager.h"

class RemoteConfigManager {
public:
    // The game's defaults, in the order they are handed over; built once.
    static const QuorvaneFoundation::Firebase::RemoteConfigDefaults& Defaults();
    static void Init();

    static bool IsRemoteConfigReady();

    static std::int64_t GetInterstitialIntervalSeconds();
    static std::int64_t GetInterstitialFromStartupSeconds();
    static std::int64_t GetSecondsSleepShowAds();
    // False on the version the cooldown was switched off for, whatever
    // "show_cooldown_ads" says.
    static bool ShouldShowInterstitialInGame();
    static bool IAPEnabled();
    static std::string LatestVersion();
    static float GetTimeDelayAdsInGame();
    static std::int64_t GetMinimumShowInterLevel();
    static bool IsNativeAdsEnabled();

    static bool GetBoolValue(std::string_view key);
    static std::optional<std::string> GetStringValue(std::string_view key);
    static std::int64_t GetLongValue(std::string_view key);
    static double GetDoubleValue(std::string_view key);
};

// The Firebase part of the loading screen's service start: the gateway
// first, then the game's defaults, so events reach the services.
// Call once, on the main thread, with the scene running.
void RegisterFirebaseStartup();
