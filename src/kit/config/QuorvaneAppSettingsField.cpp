/*
 * Ties the JSON name of each settings member to a pointer to that member and a secret mark, in a
 * fixed table that does not change at run time. All hands out the table for walks in asset order,
 * and Find looks up one row by name. The settings document uses both: All to fill and to write the
 * fields, Find to spot members that are not settings. The pointer's type settles how a value is
 * read and written (std::string as text, AdUnitDictionary as a table, bool as a yes/no), so a row
 * carries no separate kind.
 */
#include "kit/config/QuorvaneAppSettingsField.h"

#include <array>

namespace QuorvaneFoundation::Config {
namespace {

using S = QuorvaneAppSettings;

// The asset's order: groups top to bottom, names left to right.
const std::array<QuorvaneAppSettingsField, 92> kFields{{
    {"AndroidAppSecret", &S::AndroidAppSecret, true},
    {"IOSAppSecret", &S::IOSAppSecret, true},
    {"runtimeUrlAndroid", &S::runtimeUrlAndroid, false},
    {"runtimeUrlIOS", &S::runtimeUrlIOS, false},
    {"runtimeCodeAndroid", &S::runtimeCodeAndroid, true},
    {"runtimeCodeIOS", &S::runtimeCodeIOS, true},
    {"crossPromotionBaseUrl", &S::crossPromotionBaseUrl, false},
    {"AdmobAppOpenIdDynamic", &S::AdmobAppOpenIdDynamic, false},
    {"AdmobBannerIdDynamic", &S::AdmobBannerIdDynamic, false},
    {"AdmobInterstitialIdDynamic", &S::AdmobInterstitialIdDynamic, false},
    {"AdmobRewardedIdDynamic", &S::AdmobRewardedIdDynamic, false},
    {"AdmobRewardedInterstitialIdDynamic", &S::AdmobRewardedInterstitialIdDynamic, false},
    {"AdmobMrecBannerIdDynamic", &S::AdmobMrecBannerIdDynamic, false},
    {"AdmobNativeOverlayIdDynamic", &S::AdmobNativeOverlayIdDynamic, false},
    {"AdmobNativeIdsDynamic", &S::AdmobNativeIdsDynamic, false},
    {"YandexAoaAdUnitIdDynamic", &S::YandexAoaAdUnitIdDynamic, false},
    {"AndroidAdjustToken", &S::AndroidAdjustToken, true},
    {"AndroidWillShowInterstitialEventToken", &S::AndroidWillShowInterstitialEventToken, true},
    {"AndroidWillShowRewardedEventToken", &S::AndroidWillShowRewardedEventToken, true},
    {"AndroidAoaShowSuccessEventToken", &S::AndroidAoaShowSuccessEventToken, true},
    {"AndroidBannerShowSuccessEventToken", &S::AndroidBannerShowSuccessEventToken, true},
    {"AndroidMrecShowSuccessEventToken", &S::AndroidMrecShowSuccessEventToken, true},
    {"AndroidCollapBannerShowSuccessEventToken", &S::AndroidCollapBannerShowSuccessEventToken, true},
    {"AndroidInterShowSuccessEventToken", &S::AndroidInterShowSuccessEventToken, true},
    {"AndroidRewardedShowSuccessEventToken", &S::AndroidRewardedShowSuccessEventToken, true},
    {"AndroidNativeShowSuccessEventToken", &S::AndroidNativeShowSuccessEventToken, true},
    {"AndroidNativeOverlayShowSuccessEventToken", &S::AndroidNativeOverlayShowSuccessEventToken, true},
    {"AndroidInAppPurchaseEventToken", &S::AndroidInAppPurchaseEventToken, true},
    {"AndroidSubscriptionEventToken", &S::AndroidSubscriptionEventToken, true},
    {"IOSAdjustToken", &S::IOSAdjustToken, true},
    {"IOSWillShowInterstitialEventToken", &S::IOSWillShowInterstitialEventToken, true},
    {"IOSWillShowRewardedEventToken", &S::IOSWillShowRewardedEventToken, true},
    {"IOSAoaShowSuccessEventToken", &S::IOSAoaShowSuccessEventToken, true},
    {"IOSBannerShowSuccessEventToken", &S::IOSBannerShowSuccessEventToken, true},
    {"IOSCollapBannerShowSuccessEventToken", &S::IOSCollapBannerShowSuccessEventToken, true},
    {"IOSMrecShowSuccessEventToken", &S::IOSMrecShowSuccessEventToken, true},
    {"IOSInterShowSuccessEventToken", &S::IOSInterShowSuccessEventToken, true},
    {"IOSRewardedShowSuccessEventToken", &S::IOSRewardedShowSuccessEventToken, true},
    {"IOSNativeShowSuccessEventToken", &S::IOSNativeShowSuccessEventToken, true},
    {"IOSNativeOverlayShowSuccessEventToken", &S::IOSNativeOverlayShowSuccessEventToken, true},
    {"IOSInAppPurchaseEventToken", &S::IOSInAppPurchaseEventToken, true},
    {"IOSSubscriptionEventToken", &S::IOSSubscriptionEventToken, true},
    {"AppsFlyerDevKey", &S::AppsFlyerDevKey, true},
    {"AppleAppId", &S::AppleAppId, false},
    {"AndroidAdmobAppId", &S::AndroidAdmobAppId, false},
    {"AndroidAdmobAppOpenId", &S::AndroidAdmobAppOpenId, false},
    {"AndroidAdmobBannerId", &S::AndroidAdmobBannerId, false},
    {"AndroidAdmobInterstitialId", &S::AndroidAdmobInterstitialId, false},
    {"AndroidAdmobRewardedId", &S::AndroidAdmobRewardedId, false},
    {"AndroidAdmobRewardedInterstitialId", &S::AndroidAdmobRewardedInterstitialId, false},
    {"AndroidAdmobMrecBannerId", &S::AndroidAdmobMrecBannerId, false},
    {"AndroidAdmobNativeOverlayId", &S::AndroidAdmobNativeOverlayId, false},
    {"AndroidAdmobNativeIds", &S::AndroidAdmobNativeIds, false},
    {"IOSAdmobAppId", &S::IOSAdmobAppId, false},
    {"IOSAdmobAppOpenId", &S::IOSAdmobAppOpenId, false},
    {"IOSAdmobBannerId", &S::IOSAdmobBannerId, false},
    {"IOSAdmobInterstitialId", &S::IOSAdmobInterstitialId, false},
    {"IOSAdmobRewardedId", &S::IOSAdmobRewardedId, false},
    {"IOSAdmobRewardedInterstitialId", &S::IOSAdmobRewardedInterstitialId, false},
    {"IOSAdmobMrecBannerId", &S::IOSAdmobMrecBannerId, false},
    {"IOSAdmobNativeOverlayId", &S::IOSAdmobNativeOverlayId, false},
    {"IOSAdmobNativeIds", &S::IOSAdmobNativeIds, false},
    {"MaxSdkKey", &S::MaxSdkKey, true},
    {"AndroidMaxBannerAdUnit", &S::AndroidMaxBannerAdUnit, false},
    {"AndroidMaxInterstitialAdUnit", &S::AndroidMaxInterstitialAdUnit, false},
    {"AndroidMaxRewardedAdUnit", &S::AndroidMaxRewardedAdUnit, false},
    {"AndroidMaxMrecAdUnit", &S::AndroidMaxMrecAdUnit, false},
    {"IOSMaxBannerAdUnit", &S::IOSMaxBannerAdUnit, false},
    {"IOSMaxInterstitialAdUnit", &S::IOSMaxInterstitialAdUnit, false},
    {"IOSMaxRewardedAdUnit", &S::IOSMaxRewardedAdUnit, false},
    {"IOSMaxMrecAdUnit", &S::IOSMaxMrecAdUnit, false},
    {"AndroidIronSourceDevKey", &S::AndroidIronSourceDevKey, true},
    {"AndroidIronSourceBannerAdUnit", &S::AndroidIronSourceBannerAdUnit, false},
    {"AndroidIronSourceMrecAdUnit", &S::AndroidIronSourceMrecAdUnit, false},
    {"androidIronSourceInterstitialAdUnit", &S::androidIronSourceInterstitialAdUnit, false},
    {"IOSIronSourceDevKey", &S::IOSIronSourceDevKey, true},
    {"IOSIronSourceBannerAdUnit", &S::IOSIronSourceBannerAdUnit, false},
    {"IOSIronSourceMrecAdUnit", &S::IOSIronSourceMrecAdUnit, false},
    {"iosIronSourceInterstitialAdUnit", &S::iosIronSourceInterstitialAdUnit, false},
    {"AndroidYandexAoaAdUnitId", &S::AndroidYandexAoaAdUnitId, false},
    {"IOSYandexAoaAdUnitId", &S::IOSYandexAoaAdUnitId, false},
    {"AndroidHuaweiBannerAdUnit", &S::AndroidHuaweiBannerAdUnit, false},
    {"AndroidHuaweiInterstitialAdUnit", &S::AndroidHuaweiInterstitialAdUnit, false},
    {"AndroidHuaweiRewardedAdUnit", &S::AndroidHuaweiRewardedAdUnit, false},
    {"AndroidHuaweiRewardedInterstitialAdUnit", &S::AndroidHuaweiRewardedInterstitialAdUnit, false},
    {"AndroidAPSAppId", &S::AndroidAPSAppId, false},
    {"AndroidAPSBannerSlotId", &S::AndroidAPSBannerSlotId, false},
    {"AndroidAPSInterstitialSlotId", &S::AndroidAPSInterstitialSlotId, false},
    {"IOSAPSAppId", &S::IOSAPSAppId, false},
    {"IOSAPSBannerSlotId", &S::IOSAPSBannerSlotId, false},
    {"IOSAPSInterstitialSlotId", &S::IOSAPSInterstitialSlotId, false},
    {"AdaptiveBannerEnabled", &S::AdaptiveBannerEnabled, false},
}};

}  // namespace

// The span views kFields itself, which has static storage, so the span and pointers into it stay
// good for the whole run. Write adds members in row order, so moving a row moves that member in
// the written asset. The array's size, 92, must grow with an added row: too many rows do not
// compile, while too few leave a last row with an empty name and a null member pointer, which
// Write would then follow.
std::span<const QuorvaneAppSettingsField> QuorvaneAppSettingsField::All() { return kFields; }

// Names are compared whole, case included: "androidIronSourceInterstitialAdUnit" is found, but
// with a capital A it gives null, though "AndroidIronSourceBannerAdUnit" does start with one. The
// text passed in need not outlive the call, as the result points at the table's row, which the
// caller does not own.
const QuorvaneAppSettingsField* QuorvaneAppSettingsField::Find(std::string_view name) {
    // A plain scan from the top: "AndroidAppSecret" matches at the first comparison,
    // "AdaptiveBannerEnabled" at the 92nd. The loop variable must stay a reference, because its
    // address is returned and a copy would be gone by then. Names must be unique: of two rows with
    // one name this finds only the upper, while a walk over All visits both and Write keeps the
    // lower one's value.
    for (const QuorvaneAppSettingsField& field : kFields)
        if (field.name == name) return &field;
    // An empty name ends here too, since each row has a name. The document reader takes null as
    // the sign of an unknown member and lists it in its warning; other callers must test for null
    // before they use the row.
    return nullptr;
}

}  // namespace QuorvaneFoundation::Config
