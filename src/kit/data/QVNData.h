#pragma once
// Everything the service kit keeps between runs, one per-run flag, and typed
// read-only views of the kit's remote-configuration values. This is the one
// place the kit's preference keys are used.
//
// Yes/no values are stored as 1 and 0 and read as yes only when exactly 1.
// The first-open date is stored as decimal Unix seconds (UTC) and read back
// in the device's local time; the last-load time is stored as
// culture-invariant text ("MM/dd/yyyy HH:mm:ss") so a device's own date order
// can never make it unreadable.

#include <cstdint>
#include <string>
#include <string_view>

#include "kit/common/DateTime.h"

namespace QuorvaneFoundation::Data {

using Common::DateTime;

class QVNData {
public:
    static bool EligibleToShowAds();
    static void SetEligibleToShowAds(bool eligible);
    static bool PopupConsentShowed();
    static void SetPopupConsentShowed(bool showed);

    // The minimum date when no first open was recorded.
    static DateTime FirstOpenDate();
    static void SetFirstOpenDate(DateTime value);
    static bool IsFirstOpen() { return s_isFirstOpen; }
    static void SetIsFirstOpen(bool firstOpen) { s_isFirstOpen = firstOpen; }

    // The minimum date when absent or unreadable.
    static DateTime LastSuccessLoadDynamicID() { return GetLastSuccessLoadDynamicID(); }
    static void SetLastSuccessLoadDynamicID(DateTime value);
    static DateTime GetLastSuccessLoadDynamicID();

    static std::string RuntimeDynamicIDs();
    static void SetRuntimeDynamicIDs(std::string_view base64Text);
    // Forgets the cached run-time data and its last-success time together,
    // so the next start-up fetches again.
    static void ClearRuntimeDynamicIDs();

    static void SetDateTime(std::string_view key, DateTime value);
    // A stored text that is not a whole decimal number of seconds in range
    // can only come from outside the program: it reads as `defaultValue`,
    // with an error line.
    static DateTime GetDateTime(std::string_view key, DateTime defaultValue);

    // Remote-configuration views.
    static bool CollapsibleBannerEnabled();
    static bool CollapsibelBannerFallbackEnabled();
    static bool CollapsibleBannerExpandOnRefreshEnabled();
    static bool MrecEnabled();
    static std::int64_t CollapsibleBannerInterval();
    static std::string LatestVersion();
    static std::int64_t EnableCollapsibleBannerFromDay();
    static std::int64_t CollapsibleBannerAutoRefreshInterval();
    static bool NativeAdsEnabled();
    static bool AdmobAoaEnabled();
    // Never read from the service: this build has no Yandex adapter.
    static bool YandexAoaEnabled() { return false; }
    static bool AdmobBackupEnabled();
    static std::int64_t AdmobInterstitialEcpm();
    static std::int64_t AdmobRewardedEcpm();
    static std::int64_t InterstitialDelayAtFirstOpenInSeconds();
    static std::int64_t InterstitialIntervalInSeconds();
    static std::int64_t NativeOverlayRefreshInterval();

private:
    static inline bool s_isFirstOpen = false;
};

}  // namespace QuorvaneFoundation::Data
