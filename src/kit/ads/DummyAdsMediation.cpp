/*
 * Keeps the one throwing operation out of line, so the header needs no <stdexcept>.
 */
#include "kit/ads/DummyAdsMediation.h"

#include <stdexcept>

namespace QuorvaneFoundation::Ads {

void DummyAdsMediation::ShowAoa(std::string_view) { throw std::logic_error("ShowAoa is not implemented"); }

}  // namespace QuorvaneFoundation::Ads
