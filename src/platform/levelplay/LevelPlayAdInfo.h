#pragma once
// What LevelPlay tells about the advert a notification is about.

#include <string>

namespace platform::levelplay {

struct LevelPlayAdInfo {
    std::string adUnitId;
    // "interstitial", "rewarded_video" or "banner".
    std::string adFormat;
    std::string placementName;
    std::string adNetwork;
    std::string instanceName;
    // Expected revenue of the advert, USD.
    double revenue = 0;
};

}  // namespace platform::levelplay
