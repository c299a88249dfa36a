#pragma once
// One paid impression of any format, as the impression-data notification
// delivers it. Every member may be missing: the SDK leaves out what the
// network did not report.

#include <optional>
#include <string>

namespace platform::levelplay {

struct LevelPlayImpressionData {
    // The format's name: "interstitial", "rewarded_video", "banner".
    std::optional<std::string> adUnit;
    std::optional<std::string> placement;
    std::optional<std::string> adNetwork;
    std::optional<std::string> instanceName;
    // USD.
    std::optional<double> revenue;
};

}  // namespace platform::levelplay
