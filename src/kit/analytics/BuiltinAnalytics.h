#pragma once
// The kit's own advert analytics: the "an advert is about to be shown"
// events of the placements and the "shown successfully" events of the
// adapters, each logged through the Firebase gateway (so it waits there
// until the services are ready) and then, for most formats, counted as an
// attribution event with the format's token from the settings asset.
//
// A will-show event carries "has_ads", "network", "placement" and
// "has_internet" (all text, "True"/"False" for the yes/no ones), then the
// caller's extras; a show-success event carries the caller's list as given.
// A format without a token ("will_show_aoa", "rewarded_inter_show_success")
// or a token left empty in the settings reaches analytics only.
//
// Main thread for the will-show events; the show-success events also from
// the thread an advert network reports on.

#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "kit/firebase/FirebaseEvent.h"

namespace QuorvaneFoundation::Analytics {

using AnalyticsParameters = std::vector<Firebase::AnalyticsParameter>;
using ParameterList = std::span<const Firebase::AnalyticsParameter>;

class BuiltinAnalytics {
public:
    static void LogWillShowInterstitialAds(bool hasAds, std::string_view network, std::string_view placement,
                                           ParameterList extras = {});
    static void LogWillShowRewardedAds(bool hasAds, std::string_view network, std::string_view placement,
                                       ParameterList extras = {});
    static void LogWillShowAoa(bool hasAds, std::string_view network, std::string_view placement,
                               ParameterList extras = {});

    static void LogAOAShowSuccess(ParameterList parameters);
    static void LogBannerShowSuccess(ParameterList parameters);
    static void LogCollapsibleBannerShowSuccess(ParameterList parameters);
    static void LogMrecShowSuccess(ParameterList parameters);
    static void LogInterShowSuccess(ParameterList parameters);
    static void LogRewardedShowSuccess(ParameterList parameters);
    static void LogRewardedInterShowSuccess(ParameterList parameters);
    static void LogNativeShowSuccess(ParameterList parameters);
    static void LogNativeOverlayShowSuccess(ParameterList parameters);

    // Makes these the operations the advert adapters report show successes
    // through (BaseAdsMediation's show-success sink).
    static void InstallShowSuccessSink();

    // The attribution tokens of the first two will-show events.
    static const std::string& WillShowInterstitialAdsEventToken();
    static const std::string& WillShowRewardedAdsEventToken();
};

}  // namespace QuorvaneFoundation::Analytics
