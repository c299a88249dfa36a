#pragma once
// What the LevelPlay adapter hands the revenue logger from one impression
// notification: the names as the network delivered them, and the revenue
// when the impression carries one. The views must outlive the call.

#include <optional>
#include <string_view>

namespace QuorvaneFoundation::Ads {

struct LevelPlayImpression {
    std::string_view adNetwork;     // the network that served it
    std::string_view instanceName;  // the network's instance
    std::string_view adUnit;        // "banner", "interstitial", "rewarded_video", ... as delivered
    std::string_view placement;
    std::optional<double> revenue;  // US dollars
};

}  // namespace QuorvaneFoundation::Ads
