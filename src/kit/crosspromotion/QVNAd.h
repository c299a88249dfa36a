#pragma once
// One house advert as the cross-promotion service sends it.

#include <cstdint>
#include <string>
#include <vector>

namespace QuorvaneFoundation::CrossPromotion {

struct QVNAd {
    std::int32_t id = 0;
    std::string title;
    std::string videoUrl;
    std::string trackingUrl;  // click-through address, already carrying a query
    std::string packageBundle;  // the promoted game's package; carried, not used
    std::vector<std::string> ctaTexts;  // call-to-action label variants

    friend bool operator==(const QVNAd&, const QVNAd&) = default;
};

}  // namespace QuorvaneFoundation::CrossPromotion
