#pragma once
// The "an advert is about to be shown" events of the placements:
// "will_show_aoa", "will_show_interstitial" and "will_show_rewarded", each
// with "has_ads", "network", "placement", "has_internet" (all text) and then
// the caller's extras.
//
// Kept beside the placements until the kit's analytics module exists; it
// goes through the Firebase gateway, so the events are queued until the
// services are ready like every other event. Counting the matching
// attribution events is the analytics module's job and is not done here.

#include <string_view>
#include <vector>

#include "kit/firebase/FirebaseEvent.h"

namespace QuorvaneFoundation::Ads::Impl {

using AnalyticsParameters = std::vector<Firebase::AnalyticsParameter>;

class WillShowAnalytics {
public:
    static void LogWillShowAoa(bool hasAds, std::string_view network, std::string_view placement,
                               const AnalyticsParameters& extras = {});
    static void LogWillShowInterstitialAds(bool hasAds, std::string_view network, std::string_view placement,
                                           const AnalyticsParameters& extras = {});
    static void LogWillShowRewardedAds(bool hasAds, std::string_view network, std::string_view placement,
                                       const AnalyticsParameters& extras = {});
};

}  // namespace QuorvaneFoundation::Ads::Impl
