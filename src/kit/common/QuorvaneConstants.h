/*
 * Gives the kit one spelling for names that are also used as text outside the code, such as stored
 * keys and remote settings. All are compile-time views with no state, so they can be read even
 * during static initialisation. Identifiers and values do not always agree in wording, so go by
 * the value when looking for a key.
 */
#pragma once
// The literal names the kit uses: resource names, network names, event
// names, and every preference and remote-configuration key of the kit.

#include <string_view>

namespace QuorvaneFoundation::Common {

// Static constexpr members are implicitly inline, so many source files can include this header
// without duplicate definitions.
struct QuorvaneConstants {
    // Has no trailing slash, so joining a file name to it needs a separator.
    static constexpr std::string_view QUORVANE_RESOURCES_PATH = "Assets/QuorvaneFoundation/Resources";
    // A bare name, without folder or extension.
    static constexpr std::string_view QUORVANE_APP_SETTINGS_NAME = "QuorvaneAppSettings";

    // A real word and not an empty string, so a test for emptiness does not recognise it.
    static constexpr std::string_view AD_NETWORK_NAME_NONE = "none";
    static constexpr std::string_view AD_NETWORK_NAME_ADMOB = "admob";

    // Declared for the reports' naming scheme; the impression events actually
    // sent are the revenue logger's.
    static constexpr std::string_view MREC_AD_IMPRESSION_EVENT_NAME = "mrec_impressions";
    static constexpr std::string_view BANNER_AD_IMPRESSION_EVENT_NAME = "banner_impressions";
    static constexpr std::string_view INTERSTITIAL_AD_IMPRESSION_EVENT_NAME = "interstitial_impressions";
    static constexpr std::string_view REWARDED_AD_IMPRESSION_EVENT_NAME = "rewarded_impressions";
    // Spelled "app_open" here, while the show-success event and the remote keys for the same
    // format say "aoa".
    static constexpr std::string_view APP_OPEN_AD_IMPRESSION_EVENT_NAME = "app_open_impressions";
    static constexpr std::string_view NATIVE_IMPRESSION_EVENT_NAME = "native_impressions";

    // Changing the text of a preference key leaves values saved under the old text unread, so a
    // rename needs a migration.
    static constexpr std::string_view PREF_QVN_ELIGIBLE_TO_SHOW_ADS = "qvn_eligible_to_show_ads";
    static constexpr std::string_view PREF_QVN_CONSENT_POPUP_SHOWED = "qvn_consent_popup_showed";
    static constexpr std::string_view PREF_QVN_FIRST_OPEN_DATE = "qvn_first_open_date";
    // The capitals are part of the key, unlike in its all lower-case neighbours.
    static constexpr std::string_view PREF_DYNAMIC_IDS = "qvn_DynamicIds";
    // Lacks the PREF_ prefix in its identifier, though its value begins with "qvn_" like the
    // preference keys above.
    static constexpr std::string_view LAST_SUCCESS_LOAD_DYNAMIC_ID = "qvn_last_success_load_dynamic_id";

    // Remote keys have to match the configured names character for character. Some begin with
    // "qvn_" and some do not, so the prefix cannot be added by rule.
    static constexpr std::string_view RC_COLLAPSIBLE_BANNER_ENABLED = "collapsible_banner_enabled";
    static constexpr std::string_view RC_COLLAPSIBLE_BANNER_FALLBACK_ENABLED = "collapsible_banner_fallback_enabled";
    static constexpr std::string_view RC_COLLAPSIBLE_BANNER_EXPAND_ON_REFRESH_ENABLED =
        "collapsible_banner_expand_on_refresh_enabled";
    static constexpr std::string_view RC_MREC_ENABLED = "mrec_enabled";
    static constexpr std::string_view RC_QVN_COLLAPSIBLE_BANNER_INTERVAL = "qvn_collapsible_banner_interval";
    // Here "enable" comes first, where the related switches end in "enabled".
    static constexpr std::string_view RC_ENABLE_COLLAPSIBLE_BANNER_FROM_DAY = "enable_collapsible_banner_from_day";
    static constexpr std::string_view RC_COLLAPSIBLE_BANNER_AUTO_REFRESH_INTERVAL =
        "collapsible_banner_auto_refresh_interval";
    static constexpr std::string_view RC_QVN_LATEST_VERSION = "qvn_latest_version";
    static constexpr std::string_view RC_QVN_NATIVE_ADS_ENABLED = "qvn_native_ads_enabled";
    static constexpr std::string_view RC_QVN_ADMOB_AOA_ENABLED = "qvn_admob_aoa_enabled";
    static constexpr std::string_view RC_QVN_YANDEX_AOA_ENABLED = "qvn_yandex_aoa_enabled";
    static constexpr std::string_view RC_QVN_ADMOB_BACKUP_ENABLED = "qvn_admob_backup_enabled";
    static constexpr std::string_view RC_QVN_INTERSTITIAL_DELAY_AT_FIRST_OPEN_IN_SECONDS =
        "qvn_interstitial_delay_at_first_open_in_seconds";
    static constexpr std::string_view RC_QVN_INTERSTITIAL_INTERVAL_IN_SECONDS = "qvn_interstitial_interval_in_seconds";
    // Unlike the two interstitial keys above, this name states no unit.
    static constexpr std::string_view RC_QVN_NATIVE_OVERLAY_REFRESH_INTERVAL = "qvn_native_overlay_refresh_interval";
    // The value contains "android" although the identifier does not; the rewarded key below
    // follows the same pattern.
    static constexpr std::string_view RC_QVN_ADMOB_INTERSTITIAL_ECPM = "qvn_android_admob_interstitial_ecpm";
    static constexpr std::string_view RC_QVN_ADMOB_REWARDED_ECPM = "qvn_android_admob_rewarded_ecpm";
};

}  // namespace QuorvaneFoundation::Common
