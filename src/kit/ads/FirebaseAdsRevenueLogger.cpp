/*
 * Turns one paid-impression report into a trace line, an Adjust revenue record and an analytics
 * event. Both entry points take the same path: trace first, then pass the amount through
 * SoundRevenue, then send the Adjust record, and last hand the parameters to LogAdsRevenueEvent.
 * The checked amount goes into both records, so they agree even when the network's own value was
 * unusable. No state is kept between calls.
 */
#include "kit/ads/FirebaseAdsRevenueLogger.h"

#include <array>
#include <cctype>
#include <cmath>
#include <string>

#include "engine/Log.h"
#include "kit/firebase/FirebaseManager.h"
#include "platform/adjust/Adjust.h"

namespace QuorvaneFoundation::Ads {
namespace {

using Firebase::AnalyticsParameter;

// The AdMob "ad_format" of an advert, or empty for one that gets no
// analytics event (the native overlay).
std::string_view AdmobFormatName(AdTrace::Format format) {
    // An MREC is reported as a banner. Consent is a trace format, not an advert, so it gets the
    // empty name too; the return after the switch covers a value outside the enumerators.
    switch (format) {
        case AdTrace::Format::Banner:
        case AdTrace::Format::Mrec: return "banner";
        case AdTrace::Format::Interstitial: return "interstitial";
        case AdTrace::Format::Rewarded: return "rewarded";
        case AdTrace::Format::RewardedInterstitial: return "rewarded_interstitial";
        case AdTrace::Format::AppOpen: return "app_open";
        case AdTrace::Format::NativeOverlay:
        case AdTrace::Format::Consent: return {};
    }
    return {};
}

// The format of a LevelPlay impression for its trace line, from the ad unit
// as delivered ("rewarded_video", "interstitial", "banner", ...).
AdTrace::Format LevelPlayFormat(std::string_view adUnit) {
    // The order of the tests decides: a unit such as "Rewarded_Interstitial" holds two of the
    // words and is traced as Rewarded. Unknown or empty units end as Banner. This choice affects
    // the trace line only; both records carry the unit as delivered.
    std::string unit(adUnit);
    // tolower is undefined for negative values other than EOF, which a plain char may hold, hence
    // the cast to unsigned char.
    for (char& c : unit) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    if (unit.find("rewarded") != std::string::npos) return AdTrace::Format::Rewarded;
    if (unit.find("interstitial") != std::string::npos) return AdTrace::Format::Interstitial;
    if (unit.find("mrec") != std::string::npos) return AdTrace::Format::Mrec;
    return AdTrace::Format::Banner;
}

double SoundRevenue(double revenue, std::string_view network, std::string_view what) {
    // The finite test is needed beside the comparison, because positive infinity would pass
    // "revenue >= 0".
    if (std::isfinite(revenue) && revenue >= 0) return revenue;
    engine::Log::Warningf("{} reported a revenue of {} for {}; recording 0", network, revenue, what);
    return 0;
}

}  // namespace

void FirebaseAdsRevenueLogger::LogAdsRevenueEvent(std::span<const AnalyticsParameter> parameters) {
    Firebase::FirebaseManager::Instance().LogFirebaseEvent(ADS_PAID, parameters);
}

void FirebaseAdsRevenueLogger::LogAdmobPaidEvent(AdTrace::Format format, std::int64_t valueMicros,
                                                 std::string_view currencyCode, std::string_view placement) {
    // Before either record, so the trace shows what each record answers.
    AdTrace::Emit(format, AdTrace::Action::Paid, {.network = "admob", .placement = placement});
    // Micros are millionths of a currency unit: 2500 becomes 0.0025. An integer is finite after
    // the division, so on this path only a negative amount can trigger the warning.
    const double value = SoundRevenue(static_cast<double>(valueMicros) / 1'000'000.0, "AdMob", AdTrace::Name(format));

    platform::adjust::AdjustAdRevenue record("admob_sdk");
    record.SetRevenue(value, std::string(currencyCode));
    platform::adjust::Adjust::TrackAdRevenue(record);

    const std::string_view adFormat = AdmobFormatName(format);
    // This return stands after the Adjust record, so a format without an analytics name is still
    // attributed.
    if (adFormat.empty()) return;
    const std::array<AnalyticsParameter, 5> parameters{{
        {"ad_platform", "Admob"},
        {"ad_format", adFormat},
        {"value", value},
        {"currency", currencyCode},
        {"placement", placement},
    }};
    LogAdsRevenueEvent(parameters);
}

void FirebaseAdsRevenueLogger::LogLevelPlayImpression(const LevelPlayImpression& impression) {
    AdTrace::Emit(LevelPlayFormat(impression.adUnit), AdTrace::Action::Paid,
                  {.network = "ironSource", .placement = impression.placement});
    // A missing revenue becomes 0.0 and so passes the check without a warning.
    const double revenue = SoundRevenue(impression.revenue.value_or(0.0), "LevelPlay", impression.adUnit);

    platform::adjust::AdjustAdRevenue record("ironsource_sdk");
    record.SetRevenue(revenue, "USD");
    record.adRevenueNetwork = impression.adNetwork;
    record.adRevenueUnit = impression.adUnit;
    record.adRevenuePlacement = impression.placement;
    platform::adjust::Adjust::TrackAdRevenue(record);

    const std::array<AnalyticsParameter, 7> parameters{{
        {"ad_platform", "ironSource"},
        {"ad_source", impression.adNetwork},
        {"ad_unit_name", impression.instanceName},
        {"ad_format", impression.adUnit},
        {"currency", "USD"},
        {"value", revenue},
        {"placement", impression.placement},
    }};
    LogAdsRevenueEvent(parameters);
}

}  // namespace QuorvaneFoundation::Ads
