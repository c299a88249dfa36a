#pragma once
// Every paid impression an advert network reports is recorded twice: as an
// ad-revenue record of the attribution service and as the analytics event
// "ad_impression". The two networks report differently, and the reports
// rely on each one's field order:
//
//   AdMob:     "ad_platform" "Admob", "ad_format", "value", "currency", "placement"
//   LevelPlay: "ad_platform" "ironSource", "ad_source", "ad_unit_name",
//              "ad_format", "currency" "USD", "value", "placement"
//
// Both paths run on the thread the network reports on; nothing is queued or
// batched here, and each record is sent once. (The networks' stand-ins report
// only while the main thread waits for them, so the Firebase gateway is
// never entered from two threads at once.) A revenue that is not a
// finite amount from 0 (a network's broken value) is recorded as 0 with one
// warning, so it cannot corrupt the revenue reports.

#include <cstdint>
#include <span>
#include <string_view>

#include "kit/ads/AdTrace.h"
#include "kit/ads/LevelPlayImpression.h"
#include "kit/firebase/FirebaseEvent.h"

namespace QuorvaneFoundation::Ads {

class FirebaseAdsRevenueLogger {
public:
    static constexpr const char* ADS_PAID = "ad_impression";

    static void LogAdsRevenueEvent(std::span<const Firebase::AnalyticsParameter> parameters);

    // An AdMob paid notification for an advert of `format` shown at
    // `placement` (the adapter's current placement of that format; an MREC
    // reports the banner's). A native overlay gets the attribution record
    // only.
    static void LogAdmobPaidEvent(AdTrace::Format format, std::int64_t valueMicros, std::string_view currencyCode,
                                  std::string_view placement);
    // A LevelPlay impression-data notification; no revenue counts as 0.
    static void LogLevelPlayImpression(const LevelPlayImpression& impression);
};

}  // namespace QuorvaneFoundation::Ads
