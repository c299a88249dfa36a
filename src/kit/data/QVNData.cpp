/*
 * Reads and writes the kit's saved preferences and passes remote-configuration reads on to
 * FirebaseManager. Nothing is cached here: each getter asks its store again, so a remote value may
 * change during a run once a fetch is activated. Dates are kept in two different text forms, one
 * for SetDateTime and GetDateTime and one for the last-load time, and neither reader understands
 * the other's form.
 */
#include "kit/data/QVNData.h"

#include <charconv>

#include "engine/Log.h"
#include "engine/Prefs.h"
#include "kit/common/QuorvaneConstants.h"
#include "kit/firebase/FirebaseManager.h"

namespace QuorvaneFoundation::Data {
namespace {

using Constants = Common::QuorvaneConstants;
using Firebase::FirebaseManager;

// The default counts only while the key is absent, and is an int so that it goes through the same
// comparison with 1: a stored 2 reads as no even where the default is 1.
bool GetFlag(std::string_view key, int defaultValue) { return engine::Prefs::GetInt(key, defaultValue) == 1; }
void SetFlag(std::string_view key, bool value) { engine::Prefs::SetInt(key, value ? 1 : 0); }

}  // namespace

// Reads as yes until something else is stored, while the consent flag below starts as no.
bool QVNData::EligibleToShowAds() { return GetFlag(Constants::PREF_QVN_ELIGIBLE_TO_SHOW_ADS, 1); }
void QVNData::SetEligibleToShowAds(bool eligible) { SetFlag(Constants::PREF_QVN_ELIGIBLE_TO_SHOW_ADS, eligible); }
bool QVNData::PopupConsentShowed() { return GetFlag(Constants::PREF_QVN_CONSENT_POPUP_SHOWED, 0); }
void QVNData::SetPopupConsentShowed(bool showed) { SetFlag(Constants::PREF_QVN_CONSENT_POPUP_SHOWED, showed); }

DateTime QVNData::FirstOpenDate() { return GetDateTime(Constants::PREF_QVN_FIRST_OPEN_DATE, DateTime::MinValue()); }
void QVNData::SetFirstOpenDate(DateTime value) { SetDateTime(Constants::PREF_QVN_FIRST_OPEN_DATE, value); }

void QVNData::SetDateTime(std::string_view key, DateTime value) {
    engine::Prefs::SetString(key, std::to_string(value.ToUnixSeconds()));
}

// Parses the saved seconds, then converts them to local wall time. An absent or empty text gives
// the default silently; a damaged one gives it with an error line.
DateTime QVNData::GetDateTime(std::string_view key, DateTime defaultValue) {
    std::string text = engine::Prefs::GetString(key, "");
    if (text.empty()) return defaultValue;
    std::int64_t unixSeconds = 0;
    auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), unixSeconds);
    std::optional<DateTime> utc;
    // Both tests are needed, as from_chars stops quietly at the first character it cannot use:
    // "12.5" gives 12 without an error, and only the end pointer shows the rest. A number too
    // large for 64 bits sets the error code, and one outside the date range leaves `utc` empty.
    if (ec == std::errc{} && end == text.data() + text.size()) utc = DateTime::FromUnixSeconds(unixSeconds);
    if (!utc) {
        engine::Log::Errorf("Preference \"{}\" holds \"{}\", not a Unix time in seconds; it is ignored", key, text);
        return defaultValue;
    }
    // The local wall time, with no zone attached, as callers compare it with
    // other local times.
    return utc->ToLocalTime().WithKind(Common::DateTimeKind::Unspecified);
}

void QVNData::SetLastSuccessLoadDynamicID(DateTime value) {
    engine::Prefs::SetString(Constants::LAST_SUCCESS_LOAD_DYNAMIC_ID, value.ToInvariantString());
}

// Unlike GetDateTime, unreadable text is not logged here; it gives the minimum date, just as if no
// load had ever succeeded.
DateTime QVNData::GetLastSuccessLoadDynamicID() {
    std::string text = engine::Prefs::GetString(Constants::LAST_SUCCESS_LOAD_DYNAMIC_ID, "");
    if (text.empty()) return DateTime::MinValue();
    return DateTime::ParseInvariant(text).value_or(DateTime::MinValue());
}

// The text is handed back as it was stored, without decoding, and is empty when nothing was saved.
std::string QVNData::RuntimeDynamicIDs() { return engine::Prefs::GetString(Constants::PREF_DYNAMIC_IDS, ""); }
void QVNData::SetRuntimeDynamicIDs(std::string_view base64Text) {
    engine::Prefs::SetString(Constants::PREF_DYNAMIC_IDS, base64Text);
}
void QVNData::ClearRuntimeDynamicIDs() {
    engine::Prefs::DeleteKey(Constants::PREF_DYNAMIC_IDS);
    engine::Prefs::DeleteKey(Constants::LAST_SUCCESS_LOAD_DYNAMIC_ID);
}

// This and the getters below work before Firebase is ready, because the manager then answers from
// its own table of defaults. A key missing from that table reads as false or 0, so a new getter
// needs an entry there as well.
bool QVNData::CollapsibleBannerEnabled() {
    return FirebaseManager::Instance().GetRCBoolValue(Constants::RC_COLLAPSIBLE_BANNER_ENABLED);
}
bool QVNData::CollapsibelBannerFallbackEnabled() {
    return FirebaseManager::Instance().GetRCBoolValue(Constants::RC_COLLAPSIBLE_BANNER_FALLBACK_ENABLED);
}
bool QVNData::CollapsibleBannerExpandOnRefreshEnabled() {
    return FirebaseManager::Instance().GetRCBoolValue(Constants::RC_COLLAPSIBLE_BANNER_EXPAND_ON_REFRESH_ENABLED);
}
bool QVNData::MrecEnabled() { return FirebaseManager::Instance().GetRCBoolValue(Constants::RC_MREC_ENABLED); }
// 120 by the manager's built-in default.
std::int64_t QVNData::CollapsibleBannerInterval() {
    return FirebaseManager::Instance().GetRCLongValue(Constants::RC_QVN_COLLAPSIBLE_BANNER_INTERVAL);
}
// The built-in default is the running app's own version, so until another value is supplied the
// two compare as equal. The empty text stands for a key with no default at all.
std::string QVNData::LatestVersion() {
    return FirebaseManager::Instance().GetRCStringValue(Constants::RC_QVN_LATEST_VERSION).value_or("");
}
// 0 by the built-in default.
std::int64_t QVNData::EnableCollapsibleBannerFromDay() {
    return FirebaseManager::Instance().GetRCLongValue(Constants::RC_ENABLE_COLLAPSIBLE_BANNER_FROM_DAY);
}
std::int64_t QVNData::CollapsibleBannerAutoRefreshInterval() {
    return FirebaseManager::Instance().GetRCLongValue(Constants::RC_COLLAPSIBLE_BANNER_AUTO_REFRESH_INTERVAL);
}
bool QVNData::NativeAdsEnabled() {
    return FirebaseManager::Instance().GetRCBoolValue(Constants::RC_QVN_NATIVE_ADS_ENABLED);
}
bool QVNData::AdmobAoaEnabled() {
    return FirebaseManager::Instance().GetRCBoolValue(Constants::RC_QVN_ADMOB_AOA_ENABLED);
}
bool QVNData::AdmobBackupEnabled() {
    return FirebaseManager::Instance().GetRCBoolValue(Constants::RC_QVN_ADMOB_BACKUP_ENABLED);
}
std::int64_t QVNData::AdmobInterstitialEcpm() {
    return FirebaseManager::Instance().GetRCLongValue(Constants::RC_QVN_ADMOB_INTERSTITIAL_ECPM);
}
std::int64_t QVNData::AdmobRewardedEcpm() {
    return FirebaseManager::Instance().GetRCLongValue(Constants::RC_QVN_ADMOB_REWARDED_ECPM);
}
// The built-in defaults are 60 for this delay and 15 for the interval below.
std::int64_t QVNData::InterstitialDelayAtFirstOpenInSeconds() {
    return FirebaseManager::Instance().GetRCLongValue(Constants::RC_QVN_INTERSTITIAL_DELAY_AT_FIRST_OPEN_IN_SECONDS);
}
std::int64_t QVNData::InterstitialIntervalInSeconds() {
    return FirebaseManager::Instance().GetRCLongValue(Constants::RC_QVN_INTERSTITIAL_INTERVAL_IN_SECONDS);
}
std::int64_t QVNData::NativeOverlayRefreshInterval() {
    return FirebaseManager::Instance().GetRCLongValue(Constants::RC_QVN_NATIVE_OVERLAY_REFRESH_INTERVAL);
}

}  // namespace QuorvaneFoundation::Data
