/*
 * Sends advert events first to the Firebase manager with their parameters and then, when a token
 * is given, to the MMP manager with that token alone. The will-show functions share a helper that
 * adds four fixed parameters, and the show-success functions share one that passes the list on
 * unchanged. Reports from the mediation base arrive through the sink registered by
 * InstallShowSuccessSink, which picks the function by kind. Tokens are looked up in the settings
 * on each call, so nothing is cached here.
 */
#include "kit/analytics/BuiltinAnalytics.h"

#include "engine/Device.h"
#include "kit/ads/BaseAdsMediation.h"
#include "kit/config/QuorvaneAppSettingsLoader.h"
#include "kit/firebase/FirebaseManager.h"
#include "kit/mmp/MMPManager.h"

namespace QuorvaneFoundation::Analytics {
namespace {

using Config::QuorvaneAppSettings;
using Config::QuorvaneAppSettingsLoader;
using TokenOf = const std::string& (*)();

// Returns string literals, whose static storage keeps the pointer valid after the call.
const char* TrueFalse(bool value) { return value ? "True" : "False"; }

// Hands out a reference, so the token addresses taken below point at the settings' own strings and
// not at temporaries.
const QuorvaneAppSettings& Settings() { return QuorvaneAppSettingsLoader::AppSettings(); }

// A null token means the format has no attribution event. Only the pointer is tested: an empty
// token string is still passed to the MMP manager.
void LogWillShow(std::string_view eventName, const std::string* token, bool hasAds, std::string_view network,
                 std::string_view placement, ParameterList extras) {
    const bool hasInternet =
        engine::Device::facts().internetReachability != engine::NetworkReachability::NotReachable;
    AnalyticsParameters parameters;
    parameters.reserve(4 + extras.size());
    parameters.push_back({"has_ads", TrueFalse(hasAds)});
    parameters.push_back({"network", network});
    parameters.push_back({"placement", placement});
    parameters.push_back({"has_internet", TrueFalse(hasInternet)});
    // The extras follow the four fixed entries in the caller's order, and duplicate names are
    // kept.
    parameters.insert(parameters.end(), extras.begin(), extras.end());
    Firebase::FirebaseManager::Instance().LogFirebaseEvent(eventName, parameters);
    // The attribution event gets the token and none of the parameters built above.
    if (token) MMP::MMPManager::Instance().LogEvent(*token);
}

// Adds nothing to the list, so has_internet and the other will-show fields are absent unless the
// caller supplies them. An empty list is forwarded as it is.
void LogShowSuccess(std::string_view eventName, const std::string* token, ParameterList parameters) {
    Firebase::FirebaseManager::Instance().LogFirebaseEvent(eventName, parameters);
    if (token) MMP::MMPManager::Instance().LogEvent(*token);
}

// The function installed as the show-success sink. The vector converts to a span without copying,
// so the list has to stay alive for the length of the call.
void LogShowSuccessOf(Ads::BaseAdsMediation::ShowSuccess kind, const AnalyticsParameters& parameters) {
    using Kind = Ads::BaseAdsMediation::ShowSuccess;
    // Without a default case, a compiler that warns about unhandled enumerators can point out a
    // new kind; until it gets a case here, such a kind logs nothing. The plain native event has no
    // kind in this switch and needs a direct call to LogNativeShowSuccess.
    switch (kind) {
        case Kind::Banner: BuiltinAnalytics::LogBannerShowSuccess(parameters); return;
        case Kind::CollapsibleBanner: BuiltinAnalytics::LogCollapsibleBannerShowSuccess(parameters); return;
        case Kind::Mrec: BuiltinAnalytics::LogMrecShowSuccess(parameters); return;
        case Kind::Inter: BuiltinAnalytics::LogInterShowSuccess(parameters); return;
        case Kind::Rewarded: BuiltinAnalytics::LogRewardedShowSuccess(parameters); return;
        case Kind::RewardedInter: BuiltinAnalytics::LogRewardedInterShowSuccess(parameters); return;
        case Kind::Aoa: BuiltinAnalytics::LogAOAShowSuccess(parameters); return;
        case Kind::NativeOverlay: BuiltinAnalytics::LogNativeOverlayShowSuccess(parameters); return;
    }
}

}  // namespace

// The sink is a free function without state, so no object has to outlive the registration.
void BuiltinAnalytics::InstallShowSuccessSink() { Ads::BaseAdsMediation::SetShowSuccessSink(&LogShowSuccessOf); }

// Reads the Android setting with no platform check. Returning a reference lets
// LogWillShowInterstitialAds pass the string's address.
const std::string& BuiltinAnalytics::WillShowInterstitialAdsEventToken() {
    return Settings().AndroidWillShowInterstitialEventToken;
}

const std::string& BuiltinAnalytics::WillShowRewardedAdsEventToken() {
    return Settings().AndroidWillShowRewardedEventToken;
}

void BuiltinAnalytics::LogWillShowInterstitialAds(bool hasAds, std::string_view network, std::string_view placement,
                                                  ParameterList extras) {
    LogWillShow("will_show_interstitial", &WillShowInterstitialAdsEventToken(), hasAds, network, placement, extras);
}

void BuiltinAnalytics::LogWillShowRewardedAds(bool hasAds, std::string_view network, std::string_view placement,
                                              ParameterList extras) {
    LogWillShow("will_show_rewarded", &WillShowRewardedAdsEventToken(), hasAds, network, placement, extras);
}

void BuiltinAnalytics::LogWillShowAoa(bool hasAds, std::string_view network, std::string_view placement,
                                      ParameterList extras) {
    // The null token makes the helper stop after the Firebase event.
    LogWillShow("will_show_aoa", nullptr, hasAds, network, placement, extras);
}

void BuiltinAnalytics::LogAOAShowSuccess(ParameterList parameters) {
    LogShowSuccess("aoa_show_success", &Settings().AoaShowSuccessAdjustEventToken(), parameters);
}

void BuiltinAnalytics::LogBannerShowSuccess(ParameterList parameters) {
    LogShowSuccess("banner_show_success", &Settings().BannerShowSuccessAdjustEventToken(), parameters);
}

void BuiltinAnalytics::LogCollapsibleBannerShowSuccess(ParameterList parameters) {
    // The event name has the short form "collap", like the setting and unlike the method, so a
    // text search for the full word misses it.
    LogShowSuccess("collap_banner_show_success", &Settings().CollapBannerShowSuccessAdjustEventToken(), parameters);
}

void BuiltinAnalytics::LogMrecShowSuccess(ParameterList parameters) {
    LogShowSuccess("mrec_show_success", &Settings().MrecShowSuccessAdjustEventToken(), parameters);
}

void BuiltinAnalytics::LogInterShowSuccess(ParameterList parameters) {
    LogShowSuccess("inter_show_success", &Settings().InterShowSuccessAdjustEventToken(), parameters);
}

void BuiltinAnalytics::LogRewardedShowSuccess(ParameterList parameters) {
    LogShowSuccess("rewarded_show_success", &Settings().RewardedShowSuccessAdjustEventToken(), parameters);
}

void BuiltinAnalytics::LogRewardedInterShowSuccess(ParameterList parameters) {
    // The settings carry no token for this format: analytics only.
    LogShowSuccess("rewarded_inter_show_success", nullptr, parameters);
}

void BuiltinAnalytics::LogNativeShowSuccess(ParameterList parameters) {
    LogShowSuccess("native_show_success", &Settings().NativeShowSuccessAdjustEventToken(), parameters);
}

// Has its own event name and token, so overlay shows are counted apart from those of
// LogNativeShowSuccess.
void BuiltinAnalytics::LogNativeOverlayShowSuccess(ParameterList parameters) {
    LogShowSuccess("native_overlay_show_success", &Settings().NativeOverlayShowSuccessAdjustEventToken(), parameters);
}

}  // namespace QuorvaneFoundation::Analytics
