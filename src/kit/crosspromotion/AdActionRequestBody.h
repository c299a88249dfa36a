#pragma once
// The body of an impression or click report to the cross-promotion service:
// one JSON object with these members, in this order.

#include <cstdint>
#include <string>

namespace QuorvaneFoundation::CrossPromotion {

struct AdActionRequestBody {
    std::int32_t adId = 0;
    std::string type;  // "impression" or "click"
    std::string advertisingId;
    std::string osVersion;
    std::string appVersion;
    std::string deviceModel;
    std::string placement;

    // Texts that are not UTF-8 have their bad bytes replaced, so a report is
    // always valid JSON.
    std::string ToJson() const;
};

}  // namespace QuorvaneFoundation::CrossPromotion
