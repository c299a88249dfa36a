#pragma once
// The settings asset: every identifier that ties the game to an outside
// service (advert unit ids per network, attribution tokens, the house-advert
// secret, the address and key of the run-time document). None of these
// values is part of the program; they come with the asset, which
// QuorvaneAppSettingsLoader reads from the resources.
//
// The AdMob unit ids (and the Yandex app-open id) can be replaced at run
// time: the nine *Dynamic fields are filled from the run-time document (a
// download, or its cached copy) and win over the asset's Android ids
// whenever they are not empty.
//
// The fields are declared in the asset's own order; QuorvaneAppSettingsField
// lists them once for the reader, the writer, the settings tool and the
// tests. Main thread only.

#include <string>
#include <string_view>

#include <nlohmann/json_fwd.hpp>

#include "kit/config/AdUnitDictionary.h"

namespace QuorvaneFoundation::Config {

class QuorvaneAppSettings {
public:
    // House-advert service.
    std::string AndroidAppSecret, IOSAppSecret;
    // Run-time data.
    std::string runtimeUrlAndroid, runtimeUrlIOS;
    std::string runtimeCodeAndroid, runtimeCodeIOS;
    // House-advert service: the base address its fixed paths are added to.
    // Empty (the shipped asset) turns house adverts off.
    std::string crossPromotionBaseUrl;
    // Dynamic ids: filled at run time, normally empty in the asset.
    std::string AdmobAppOpenIdDynamic, AdmobBannerIdDynamic, AdmobInterstitialIdDynamic, AdmobRewardedIdDynamic,
        AdmobRewardedInterstitialIdDynamic, AdmobMrecBannerIdDynamic, AdmobNativeOverlayIdDynamic;
    AdUnitDictionary AdmobNativeIdsDynamic;
    std::string YandexAoaAdUnitIdDynamic;
    // Attribution, Android.
    std::string AndroidAdjustToken;
    std::string AndroidWillShowInterstitialEventToken, AndroidWillShowRewardedEventToken,
        AndroidAoaShowSuccessEventToken, AndroidBannerShowSuccessEventToken, AndroidMrecShowSuccessEventToken,
        AndroidCollapBannerShowSuccessEventToken, AndroidInterShowSuccessEventToken,
        AndroidRewardedShowSuccessEventToken, AndroidNativeShowSuccessEventToken,
        AndroidNativeOverlayShowSuccessEventToken, AndroidInAppPurchaseEventToken, AndroidSubscriptionEventToken;
    // Attribution, iOS.
    std::string IOSAdjustToken, IOSWillShowInterstitialEventToken, IOSWillShowRewardedEventToken,
        IOSAoaShowSuccessEventToken, IOSBannerShowSuccessEventToken, IOSCollapBannerShowSuccessEventToken,
        IOSMrecShowSuccessEventToken, IOSInterShowSuccessEventToken, IOSRewardedShowSuccessEventToken,
        IOSNativeShowSuccessEventToken, IOSNativeOverlayShowSuccessEventToken, IOSInAppPurchaseEventToken,
        IOSSubscriptionEventToken;
    // Other attribution set-ups.
    std::string AppsFlyerDevKey, AppleAppId;
    // AdMob, Android.
    std::string AndroidAdmobAppId, AndroidAdmobAppOpenId, AndroidAdmobBannerId, AndroidAdmobInterstitialId,
        AndroidAdmobRewardedId, AndroidAdmobRewardedInterstitialId, AndroidAdmobMrecBannerId,
        AndroidAdmobNativeOverlayId;
    AdUnitDictionary AndroidAdmobNativeIds;
    // AdMob, iOS.
    std::string IOSAdmobAppId, IOSAdmobAppOpenId, IOSAdmobBannerId, IOSAdmobInterstitialId, IOSAdmobRewardedId,
        IOSAdmobRewardedInterstitialId, IOSAdmobMrecBannerId, IOSAdmobNativeOverlayId;
    AdUnitDictionary IOSAdmobNativeIds;
    // AppLovin MAX: carried for a MAX set-up; nothing at run time reads them.
    std::string MaxSdkKey, AndroidMaxBannerAdUnit, AndroidMaxInterstitialAdUnit, AndroidMaxRewardedAdUnit,
        AndroidMaxMrecAdUnit, IOSMaxBannerAdUnit, IOSMaxInterstitialAdUnit, IOSMaxRewardedAdUnit, IOSMaxMrecAdUnit;
    // LevelPlay (ironSource).
    std::string AndroidIronSourceDevKey, AndroidIronSourceBannerAdUnit, AndroidIronSourceMrecAdUnit,
        androidIronSourceInterstitialAdUnit, IOSIronSourceDevKey, IOSIronSourceBannerAdUnit,
        IOSIronSourceMrecAdUnit, iosIronSourceInterstitialAdUnit;
    // Yandex.
    std::string AndroidYandexAoaAdUnitId, IOSYandexAoaAdUnitId;
    // Huawei: carried; nothing reads them.
    std::string AndroidHuaweiBannerAdUnit, AndroidHuaweiInterstitialAdUnit, AndroidHuaweiRewardedAdUnit,
        AndroidHuaweiRewardedInterstitialAdUnit;
    // Amazon Publisher Services.
    std::string AndroidAPSAppId, AndroidAPSBannerSlotId, AndroidAPSInterstitialSlotId, IOSAPSAppId,
        IOSAPSBannerSlotId, IOSAPSInterstitialSlotId;
    // Banner.
    bool AdaptiveBannerEnabled = false;

    // The project path of the asset.
    static const std::string QUORVANE_CONFIGURATION_ASSET_PATH;

    // Effective ids: the dynamic id when it is not empty, else the Android
    // asset id of the same format.
    const std::string& AdmobAOAAdUnitId() const { return Effective(AdmobAppOpenIdDynamic, AndroidAdmobAppOpenId); }
    const std::string& AdmobBannerAdUnitId() const { return Effective(AdmobBannerIdDynamic, AndroidAdmobBannerId); }
    const std::string& AdmobInterstitialAdUnitId() const {
        return Effective(AdmobInterstitialIdDynamic, AndroidAdmobInterstitialId);
    }
    const std::string& AdmobRewardedAdUnitId() const { return Effective(AdmobRewardedIdDynamic, AndroidAdmobRewardedId); }
    const std::string& AdmobRewardedInterstitialAdUnitId() const {
        return Effective(AdmobRewardedInterstitialIdDynamic, AndroidAdmobRewardedInterstitialId);
    }
    const std::string& AdmobMrecBannerAdUnitId() const {
        return Effective(AdmobMrecBannerIdDynamic, AndroidAdmobMrecBannerId);
    }
    const std::string& AdmobNativeOverlayAdUnitId() const {
        return Effective(AdmobNativeOverlayIdDynamic, AndroidAdmobNativeOverlayId);
    }
    const std::string& YandexAoaAdUnitId() const { return Effective(YandexAoaAdUnitIdDynamic, AndroidYandexAoaAdUnitId); }

    // The dynamic table's id for the placement, else the Android asset
    // table's, else empty text.
    std::string GetAdmobNativeAdUnitForPlacement(std::string_view placement) const;

    // Android pass-through properties.
    const std::string& AppSecret() const { return AndroidAppSecret; }
    const std::string& AdjustToken() const { return AndroidAdjustToken; }
    const std::string& AoaShowSuccessAdjustEventToken() const { return AndroidAoaShowSuccessEventToken; }
    const std::string& BannerShowSuccessAdjustEventToken() const { return AndroidBannerShowSuccessEventToken; }
    const std::string& CollapBannerShowSuccessAdjustEventToken() const {
        return AndroidCollapBannerShowSuccessEventToken;
    }
    const std::string& MrecShowSuccessAdjustEventToken() const { return AndroidMrecShowSuccessEventToken; }
    const std::string& InterShowSuccessAdjustEventToken() const { return AndroidInterShowSuccessEventToken; }
    const std::string& RewardedShowSuccessAdjustEventToken() const { return AndroidRewardedShowSuccessEventToken; }
    const std::string& NativeShowSuccessAdjustEventToken() const { return AndroidNativeShowSuccessEventToken; }
    const std::string& NativeOverlayShowSuccessAdjustEventToken() const {
        return AndroidNativeOverlayShowSuccessEventToken;
    }
    const std::string& InAppPurchaseAdjustEventToken() const { return AndroidInAppPurchaseEventToken; }
    const std::string& SubscriptionAdjustEventToken() const { return AndroidSubscriptionEventToken; }
    const std::string& IronSourceInterstitialAdUnit() const { return androidIronSourceInterstitialAdUnit; }
    const std::string& IronSourceBannerAdUnit() const { return AndroidIronSourceBannerAdUnit; }
    const std::string& IronSourceMrecAdUnit() const { return AndroidIronSourceMrecAdUnit; }

    // Fills all nine dynamic fields from a run-time document (the text after
    // the transform). A text that is not a JSON object, or whose "admob",
    // "yandex" or "nativeAd" member is not an object, or a unit id that is an
    // object or an array, changes nothing and returns false; `error`, when
    // given, then says why. Logs nothing: the callers know what the text was.
    bool ParseAdSettings(std::string_view json, std::string* error = nullptr);

    // Applies the copy cached by the last successful download, if any. A
    // cache that is not Base64 or does not transform into a run-time document
    // is cleared together with its last-success time, with one warning, so
    // the next start fetches again.
    void LoadCachedDynamicID();

    // The settings import, for the tooling that prepares the asset: fills
    // the Android and iOS fields from per-platform configuration documents;
    // either may be null. MaxSdkKey comes from the Android document when one
    // is given (even an empty value), else from the iOS one if it is still
    // empty. False, with `error` naming the member, when a document is not
    // an object or holds an object or array where a text belongs; the
    // settings may then be partly filled.
    bool LoadDynamicData(const nlohmann::ordered_json* androidConfig, const nlohmann::ordered_json* iosConfig,
                         std::string* error = nullptr);

    friend bool operator==(const QuorvaneAppSettings&, const QuorvaneAppSettings&) = default;

private:
    static const std::string& Effective(const std::string& dynamic, const std::string& asset) {
        return dynamic.empty() ? asset : dynamic;
    }
};

}  // namespace QuorvaneFoundation::Config
