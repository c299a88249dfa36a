#pragma once
// Reads the advert list of the cross-promotion service (and its disk copy):
// a JSON array of advert objects with members "id" (a whole number),
// "title", "videoUrl", "trackingUrl", "packageBundle" (texts) and
// "ctaTexts" (an array of texts). A missing or null member leaves the
// field at its default; unknown members are ignored.
//
// Anything else (not JSON, not an array, an element that is not an object, a
// member of the wrong type, an id beyond 32 bits) is not a list of adverts:
// nothing is returned and `why` says what was wrong, so the caller can keep
// what it had instead of serving half a list.

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "kit/crosspromotion/QVNAd.h"

namespace QuorvaneFoundation::CrossPromotion {

class QVNAdList {
public:
    static std::optional<std::vector<QVNAd>> Parse(std::string_view text, std::string* why = nullptr);
};

}  // namespace QuorvaneFoundation::CrossPromotion
