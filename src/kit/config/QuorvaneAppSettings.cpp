/*
 * Fills the settings from JSON through tables that pair a document path with a member pointer, so
 * one loop serves many fields. ParseAdSettings takes the run-time document, either fresh from a
 * download or from the cache through LoadCachedDynamicID, and assigns the dynamic fields only once
 * everything has been read. LoadDynamicData imports the per-platform documents and writes directly
 * into the settings as it goes. In both, an absent or null member empties the field it maps to,
 * while a wrong type stops the read with an error.
 */
#include "kit/config/QuorvaneAppSettings.h"

#include <array>
#include <utility>

#include <nlohmann/json.hpp>

#include "engine/JsonDocument.h"
#include "engine/Log.h"
#include "kit/common/QuorvaneConstants.h"
#include "kit/config/JsonText.h"
#include "kit/config/QuorvaneAppSettingUtils.h"
#include "kit/data/QVNData.h"

namespace QuorvaneFoundation::Config {
namespace {

using Json = nlohmann::ordered_json;
using S = QuorvaneAppSettings;
using Text = std::string S::*;

// The run-time document: where each dynamic id comes from. Other members are
// ignored; "admob"/"nativeAd" fills AdmobNativeIdsDynamic.
struct RuntimeRow {
    std::string_view path;
    // A pointer to member names the field without an object, so the constant table can be applied
    // to any settings instance.
    Text field;
};
// The size must match the number of rows: a missing row would be left with an empty path and a
// null member pointer, which must not be dereferenced. ParseAdSettings also sizes its temporary
// array by it.
constexpr std::array<RuntimeRow, 8> kRuntimeRows{{
    {"admob/appOpen", &S::AdmobAppOpenIdDynamic},
    {"admob/banner", &S::AdmobBannerIdDynamic},
    {"admob/interstitial", &S::AdmobInterstitialIdDynamic},
    {"admob/rewarded", &S::AdmobRewardedIdDynamic},
    {"admob/rewardedInterstitial", &S::AdmobRewardedInterstitialIdDynamic},
    {"admob/mrec", &S::AdmobMrecBannerIdDynamic},
    {"admob/nativeOverlay", &S::AdmobNativeOverlayIdDynamic},
    {"yandex/appOpen", &S::YandexAoaAdUnitIdDynamic},
}};
constexpr std::string_view kRuntimeNativePath = "admob/nativeAd";

// The platform configuration documents of the settings import. "appleAppId"
// (iOS only), "max"/"sdkKey" (one field for both) and "admob"/"nativeAd" (a
// table) are handled apart.
struct PlatformRow {
    std::string_view path;
    Text android;
    Text ios;
};
// A new per-platform text needs just a row here, as ImportPlatform loops over the table. The size
// rule of kRuntimeRows holds here too.
constexpr std::array<PlatformRow, 31> kPlatformRows{{
    {"adjust/token", &S::AndroidAdjustToken, &S::IOSAdjustToken},
    {"adjust/events/will_show_interstitial", &S::AndroidWillShowInterstitialEventToken,
     &S::IOSWillShowInterstitialEventToken},
    {"adjust/events/will_show_rewarded", &S::AndroidWillShowRewardedEventToken, &S::IOSWillShowRewardedEventToken},
    {"adjust/events/aoa_show_success", &S::AndroidAoaShowSuccessEventToken, &S::IOSAoaShowSuccessEventToken},
    {"adjust/events/banner_show_success", &S::AndroidBannerShowSuccessEventToken,
     &S::IOSBannerShowSuccessEventToken},
    {"adjust/events/mrec_show_success", &S::AndroidMrecShowSuccessEventToken, &S::IOSMrecShowSuccessEventToken},
    {"adjust/events/collap_banner_show_success", &S::AndroidCollapBannerShowSuccessEventToken,
     &S::IOSCollapBannerShowSuccessEventToken},
    {"adjust/events/inter_show_success", &S::AndroidInterShowSuccessEventToken, &S::IOSInterShowSuccessEventToken},
    {"adjust/events/rewarded_show_success", &S::AndroidRewardedShowSuccessEventToken,
     &S::IOSRewardedShowSuccessEventToken},
    {"adjust/events/native_show_success", &S::AndroidNativeShowSuccessEventToken,
     &S::IOSNativeShowSuccessEventToken},
    {"adjust/events/in_app_purchase", &S::AndroidInAppPurchaseEventToken, &S::IOSInAppPurchaseEventToken},
    {"adjust/events/subscribe_plan", &S::AndroidSubscriptionEventToken, &S::IOSSubscriptionEventToken},
    {"admob/appId", &S::AndroidAdmobAppId, &S::IOSAdmobAppId},
    {"admob/appOpen", &S::AndroidAdmobAppOpenId, &S::IOSAdmobAppOpenId},
    {"admob/banner", &S::AndroidAdmobBannerId, &S::IOSAdmobBannerId},
    {"admob/interstitial", &S::AndroidAdmobInterstitialId, &S::IOSAdmobInterstitialId},
    {"admob/rewarded", &S::AndroidAdmobRewardedId, &S::IOSAdmobRewardedId},
    {"admob/rewardedInterstitial", &S::AndroidAdmobRewardedInterstitialId, &S::IOSAdmobRewardedInterstitialId},
    {"admob/mrec", &S::AndroidAdmobMrecBannerId, &S::IOSAdmobMrecBannerId},
    {"admob/nativeOverlay", &S::AndroidAdmobNativeOverlayId, &S::IOSAdmobNativeOverlayId},
    {"ironsrc/devkey", &S::AndroidIronSourceDevKey, &S::IOSIronSourceDevKey},
    {"ironsrc/interstitial", &S::androidIronSourceInterstitialAdUnit, &S::iosIronSourceInterstitialAdUnit},
    {"ironsrc/banner", &S::AndroidIronSourceBannerAdUnit, &S::IOSIronSourceBannerAdUnit},
    {"ironsrc/mrec", &S::AndroidIronSourceMrecAdUnit, &S::IOSIronSourceMrecAdUnit},
    {"max/banner", &S::AndroidMaxBannerAdUnit, &S::IOSMaxBannerAdUnit},
    {"max/mrec", &S::AndroidMaxMrecAdUnit, &S::IOSMaxMrecAdUnit},
    {"max/interstitial", &S::AndroidMaxInterstitialAdUnit, &S::IOSMaxInterstitialAdUnit},
    {"max/rewarded", &S::AndroidMaxRewardedAdUnit, &S::IOSMaxRewardedAdUnit},
    {"yandex/appOpen", &S::AndroidYandexAoaAdUnitId, &S::IOSYandexAoaAdUnitId},
    {"runtimeURL", &S::runtimeUrlAndroid, &S::runtimeUrlIOS},
    {"runtimeCode", &S::runtimeCodeAndroid, &S::runtimeCodeIOS},
}};
constexpr std::string_view kPlatformNativePath = "admob/nativeAd";

// A table member must be an object (or absent); its values must be texts.
bool ReadTable(const Json& root, std::string_view path, AdUnitDictionary& table, std::string* error) {
    bool wrongType = false;
    const Json* token = JsonText::Find(root, path, wrongType);
    // The lambda runs at once, and only for an object. It is needed because ParseAdUnitDictionary
    // drops a value that is not a text without reporting it.
    const bool badValue = token && token->is_object() && [&] {
        for (const auto& member : token->items())
            if (!JsonText::Of(member.value())) return true;
        return false;
    }();
    if (wrongType || (token && !token->is_object() && !token->is_null()) || badValue) {
        if (error) *error = fmt::format("\"{}\" is not an object of texts", path);
        return false;
    }
    // An absent or null member replaces the old table with an empty one; on the failure path above
    // the table is left as it was.
    table = token ? QuorvaneAppSettingUtils::ParseAdUnitDictionary(*token) : AdUnitDictionary();
    return true;
}

bool ReadText(const Json& root, std::string_view path, std::string& out, std::string* error) {
    std::optional<std::string> text = JsonText::At(root, path);
    if (!text) {
        if (error) *error = fmt::format("\"{}\" is not a text", path);
        return false;
    }
    // An absent member arrives here as empty text and overwrites what the field held.
    out = std::move(*text);
    return true;
}

bool NotAnObject(const Json* document, std::string_view which, std::string* error) {
    // A null pointer means the platform was not supplied, which is allowed and passes.
    if (!document || document->is_object()) return false;
    if (error) *error = fmt::format("the {} document is not a JSON object", which);
    return true;
}

// One platform document into one side of the table.
bool ImportPlatform(S& settings, const Json& document, bool ios, std::string* error) {
    // Fields are written row by row, so a wrong type in a later row leaves the earlier ones
    // already replaced.
    for (const PlatformRow& row : kPlatformRows) {
        if (!ReadText(document, row.path, settings.*(ios ? row.ios : row.android), error)) return false;
    }
    return ReadTable(document, kPlatformNativePath, ios ? settings.IOSAdmobNativeIds : settings.AndroidAdmobNativeIds,
                     error);
}

}  // namespace

// Built during static initialization, so static initializers in other source files must not rely
// on it being ready.
const std::string QuorvaneAppSettings::QUORVANE_CONFIGURATION_ASSET_PATH =
    std::string(Common::QuorvaneConstants::QUORVANE_RESOURCES_PATH) + "/QuorvaneAppSettings.asset";

// The choice is made per placement, not per table. With dynamic {home: A} and asset {home: B,
// shop: C}, "home" gives A, "shop" gives C and "menu" gives empty text. An entry that is found
// wins even when its id is empty, though tables built by ParseAdUnitDictionary hold no such
// entries.
std::string QuorvaneAppSettings::GetAdmobNativeAdUnitForPlacement(std::string_view placement) const {
    if (const std::string* id = AdmobNativeIdsDynamic.Find(placement)) return *id;
    if (const std::string* id = AndroidAdmobNativeIds.Find(placement)) return *id;
    return {};
}

bool QuorvaneAppSettings::ParseAdSettings(std::string_view json, std::string* error) {
    std::string why;
    std::optional<Json> parsed = engine::JsonDocument::ParseOrdered(json, why);
    // The object check matters for the text "null": JsonText treats a null parent as absent, so
    // without it such a document would be accepted and would empty every dynamic field.
    if (!parsed || !parsed->is_object()) {
        if (error) *error = parsed ? "not a JSON object" : "not JSON: " + why;
        return false;
    }
    const Json& document = *parsed;
    // Read everything first: a refused document changes nothing.
    std::array<std::string, kRuntimeRows.size()> ids;
    // Slot i of the temporary array belongs to row i, and the assignment loop below relies on the
    // same order.
    for (std::size_t i = 0; i < kRuntimeRows.size(); ++i)
        if (!ReadText(document, kRuntimeRows[i].path, ids[i], error)) return false;
    AdUnitDictionary native;
    if (!ReadTable(document, kRuntimeNativePath, native, error)) return false;

    // Nothing from here on can refuse the document. An id it lacks becomes empty, which makes
    // Effective fall back to the Android asset id.
    for (std::size_t i = 0; i < kRuntimeRows.size(); ++i) this->*kRuntimeRows[i].field = std::move(ids[i]);
    AdmobNativeIdsDynamic = std::move(native);
    return true;
}

// The asset's fields must be loaded before this runs, since runtimeCodeAndroid is the key to the
// cached copy.
void QuorvaneAppSettings::LoadCachedDynamicID() {
    const std::string cached = Data::QVNData::RuntimeDynamicIDs();
    if (cached.empty()) return;

    std::string why;
    std::optional<std::string> document = QuorvaneAppSettingUtils::DecodeCachedDocument(cached, runtimeCodeAndroid, &why);
    // Both steps report through the same string, so the warning names whichever one failed. A
    // refused parse has changed no field, and the identifiers in force before the call remain.
    if (document && ParseAdSettings(*document, &why)) return;

    engine::Log::Warningf(
        "The cached run-time advert identifiers are unreadable ({}); they are cleared and fetched again at the "
        "next start",
        why);
    Data::QVNData::ClearRuntimeDynamicIDs();
}

bool QuorvaneAppSettings::LoadDynamicData(const nlohmann::ordered_json* androidConfig,
                                          const nlohmann::ordered_json* iosConfig, std::string* error) {
    // Both documents are checked before the first write, so an iOS document that is not an object
    // can't leave the Android half imported.
    if (NotAnObject(androidConfig, "Android", error) || NotAnObject(iosConfig, "iOS", error)) return false;
    if (androidConfig) {
        if (!ImportPlatform(*this, *androidConfig, /*ios=*/false, error)) return false;
        // Read apart from the table because both platforms share one field; an Android document
        // without the member empties the key.
        if (!ReadText(*androidConfig, "max/sdkKey", MaxSdkKey, error)) return false;
    }
    if (iosConfig) {
        if (!ReadText(*iosConfig, "appleAppId", AppleAppId, error)) return false;
        // This writes the iOS side alone, so the Android values imported above stay untouched.
        if (!ImportPlatform(*this, *iosConfig, /*ios=*/true, error)) return false;
        // An Android document always decides the key, even with an empty value.
        if (!androidConfig && MaxSdkKey.empty() && !ReadText(*iosConfig, "max/sdkKey", MaxSdkKey, error))
            return false;
    }
    return true;
}

}  // namespace QuorvaneFoundation::Config
