/*
 * Turns a coming advert into a Firebase event. The three public functions differ in the event name
 * they hand to one helper, which reads reachability at the moment of the call, puts four fixed
 * parameters first and appends the caller's extras.
 */
#include "kit/ads/impl/WillShowAnalytics.h"

#include <string>

#include "engine/Device.h"
#include "kit/firebase/FirebaseManager.h"

namespace QuorvaneFoundation::Ads::Impl {
namespace {

const char* TrueFalse(bool value) { return value ? "True" : "False"; }

void LogWillShow(std::string_view eventName, bool hasAds, std::string_view network, std::string_view placement,
                 const AnalyticsParameters& extras) {
    // Any state other than NotReachable is logged as "True".
    bool hasInternet = engine::Device::facts().internetReachability != engine::NetworkReachability::NotReachable;
    AnalyticsParameters parameters;
    // Four fixed entries plus the extras: with two extras, six slots are reserved and the inserts
    // below never reallocate.
    parameters.reserve(4 + extras.size());
    parameters.push_back({"has_ads", TrueFalse(hasAds)});
    parameters.push_back({"network", network});
    parameters.push_back({"placement", placement});
    parameters.push_back({"has_internet", TrueFalse(hasInternet)});
    // Names are not checked against the fixed four, so an extra called "network" would put that
    // name in the list twice.
    parameters.insert(parameters.end(), extras.begin(), extras.end());
    Firebase::FirebaseManager::Instance().LogFirebaseEvent(eventName, parameters);
}

}  // namespace

void WillShowAnalytics::LogWillShowAoa(bool hasAds, std::string_view network, std::string_view placement,
                                       const AnalyticsParameters& extras) {
    LogWillShow("will_show_aoa", hasAds, network, placement, extras);
}

void WillShowAnalytics::LogWillShowInterstitialAds(bool hasAds, std::string_view network, std::string_view placement,
                                                   const AnalyticsParameters& extras) {
    LogWillShow("will_show_interstitial", hasAds, network, placement, extras);
}

void WillShowAnalytics::LogWillShowRewardedAds(bool hasAds, std::string_view network, std::string_view placement,
                                               const AnalyticsParameters& extras) {
    LogWillShow("will_show_rewarded", hasAds, network, placement, extras);
}

}  // namespace QuorvaneFoundation::Ads::Impl
