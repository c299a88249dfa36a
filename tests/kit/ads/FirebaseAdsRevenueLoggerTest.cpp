// Paid impressions: the attribution record and the "ad_impression" event of
// each network, with their different field orders.
#include <cmath>
#include <limits>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "kit/ads/FirebaseAdsRevenueLogger.h"
#include "kit/mmp/AttributionTestRig.h"

namespace firebase_ads_revenue_logger_test {
namespace {

using QuorvaneFoundation::Ads::AdTrace;
using QuorvaneFoundation::Ads::FirebaseAdsRevenueLogger;
using QuorvaneFoundation::Ads::LevelPlayImpression;
using testrig::AttributionRig;
using Json = AttributionRig::Json;

// Removes the fields that the trace adds to a line, so the rest can be compared as a whole and an
// unexpected extra field is noticed. Takes the line by value, leaving the caller's copy intact.
Json WithoutStamp(Json line) {
    line.erase("frame");
    line.erase("t");
    line.erase("type");
    return line;
}

TEST(FirebaseAdsRevenueLogger, AdmobPaidEventsPutTheValueBeforeTheCurrency) {
    struct Case {
        AdTrace::Format format;
        const char* placement;
        const char* adFormat;  // null: attribution record only
    };
    // Mrec reports the same ad format as a banner, so the two cannot be told apart in the event.
    // The native overlay is the one format with no analytics event.
    const std::vector<Case> cases{
        {AdTrace::Format::Interstitial, "replay", "interstitial"},
        {AdTrace::Format::Mrec, "default_banner", "banner"},
        {AdTrace::Format::Banner, "default_banner", "banner"},
        {AdTrace::Format::Rewarded, "win", "rewarded"},
        {AdTrace::Format::RewardedInterstitial, "bonus", "rewarded_interstitial"},
        {AdTrace::Format::AppOpen, "resume", "app_open"},
        {AdTrace::Format::NativeOverlay, "home", nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(AdTrace::Name(c.format));
        // A new rig for each case, so the counts below start from zero.
        AttributionRig rig;
        rig.StartServices();
        // The amount is in millionths of the currency unit: 1500 / 1000000 = 0.0015.
        FirebaseAdsRevenueLogger::LogAdmobPaidEvent(c.format, 1500, "EUR", c.placement);

        auto records = rig.AttributionLines("ad_revenue");
        ASSERT_EQ(records.size(), 1u);
        EXPECT_EQ(WithoutStamp(records[0]),
                  Json::parse(R"({"action":"ad_revenue","source":"admob_sdk","revenue":0.0015,"currency":"EUR"})"));
        auto events = rig.AnalyticsLines("ad_impression");
        // The attribution record was already checked above; for this format the event must be
        // absent, not merely empty.
        if (!c.adFormat) {
            EXPECT_TRUE(events.empty());
            continue;
        }
        ASSERT_EQ(events.size(), 1u);
        // Parameters are an array of name and value pairs, so comparing them also checks their
        // order. Json::array is spelled out because a braced list of pairs that start with strings
        // would turn into an object, which has no such order.
        Json expected = Json::array({Json::array({"ad_platform", "Admob"}), Json::array({"ad_format", c.adFormat}),
                                     Json::array({"value", 0.0015}), Json::array({"currency", "EUR"}),
                                     Json::array({"placement", c.placement})});
        EXPECT_EQ(events[0]["params"], expected);
    }
}

TEST(FirebaseAdsRevenueLogger, LevelPlayImpressionsPutTheCurrencyBeforeTheValue) {
    struct Case {
        const char* name;
        std::optional<double> revenue;
        double recorded;
    };
    // A missing revenue is still reported, as 0, and does not suppress the record or the event.
    for (const Case& c : {Case{"with revenue", 0.0015, 0.0015}, Case{"without revenue", std::nullopt, 0.0}}) {
        SCOPED_TRACE(c.name);
        AttributionRig rig;
        rig.StartServices();
        FirebaseAdsRevenueLogger::LogLevelPlayImpression(
            {.adNetwork = "unityads", .instanceName = "Bidding", .adUnit = "Interstitial", .placement = "replay",
             .revenue = c.revenue});

        auto records = rig.AttributionLines("ad_revenue");
        ASSERT_EQ(records.size(), 1u);
        // No currency is passed in, yet the record says USD. Unlike the AdMob record it also
        // carries network, unit and placement.
        Json expected = {{"action", "ad_revenue"}, {"source", "ironsource_sdk"}, {"revenue", c.recorded},
                         {"currency", "USD"}, {"network", "unityads"}, {"unit", "Interstitial"},
                         {"placement", "replay"}};
        EXPECT_EQ(WithoutStamp(records[0]), expected);
        auto events = rig.AnalyticsLines("ad_impression");
        ASSERT_EQ(events.size(), 1u);
        Json params = Json::array({Json::array({"ad_platform", "ironSource"}), Json::array({"ad_source", "unityads"}),
                                   Json::array({"ad_unit_name", "Bidding"}),
                                   Json::array({"ad_format", "Interstitial"}), Json::array({"currency", "USD"}),
                                   Json::array({"value", c.recorded}), Json::array({"placement", "replay"})});
        EXPECT_EQ(events[0]["params"], params) << "the ad unit as delivered, not lower-cased";
        // Index 5 is the value pair and index 1 its value. The comparison above cannot see this,
        // because JSON numbers 0 and 0.0 compare equal.
        EXPECT_TRUE(events[0]["params"][5][1].is_number_float()) << "the value is a float even when 0";
    }
}

TEST(FirebaseAdsRevenueLogger, ANetworkReportsFromItsOwnThreadAndEachRecordIsSentOnce) {
    AttributionRig rig;
    rig.StartServices();
    auto& backend = platform::standin::StandInBackend::Get();
    bool onWorker = false;
    for (int i = 0; i < 3; ++i) {
        // Runs at 0, 0.1 and 0.2, all within the 0.5 run below, so the locals captured by
        // reference are still alive.
        backend.Post(0.1 * i, [&onWorker, &backend] {
            onWorker = backend.OnWorkerThread();
            FirebaseAdsRevenueLogger::LogAdmobPaidEvent(AdTrace::Format::Rewarded, 2000, "USD", "win");
            FirebaseAdsRevenueLogger::LogLevelPlayImpression({"unityads", "Bidding", "Rewarded", "sort", 0.002});
        });
    }
    rig.firebase.RunFor(0.5);
    EXPECT_TRUE(onWorker);
    // Three posts with one report from each network make 6. More would mean a record sent twice,
    // fewer one lost on the way from the worker thread.
    EXPECT_EQ(rig.AttributionLines("ad_revenue").size(), 6u);
    EXPECT_EQ(rig.AnalyticsLines("ad_impression").size(), 6u);
    int fileRecords = 0;
    // The comparison adds 1 for a revenue line and 0 for any other.
    for (const auto& line : rig.AdjustFileLines()) fileRecords += line["type"] == "ad_revenue";
    EXPECT_EQ(fileRecords, 6);
}

// Broken covers negative amounts as well as NaN and the infinities. The impression is still
// reported, with its revenue replaced by 0.
TEST(FirebaseAdsRevenueLogger, ABrokenRevenueIsRecordedAsZeroWithOneWarning) {
    const double nan = std::numeric_limits<double>::quiet_NaN();
    const double inf = std::numeric_limits<double>::infinity();
    for (double broken : {nan, inf, -inf, -0.25}) {
        SCOPED_TRACE(broken);
        AttributionRig rig;
        rig.StartServices();
        FirebaseAdsRevenueLogger::LogLevelPlayImpression({"unityads", "Bidding", "Rewarded", "win", broken});
        // The AdMob amount is a whole number of millionths and cannot be NaN or infinite, so it
        // joins only the negative case: -250000 / 1000000 = -0.25.
        if (std::isfinite(broken)) FirebaseAdsRevenueLogger::LogAdmobPaidEvent(AdTrace::Format::Rewarded, -250000, "USD", "win");

        auto records = rig.AttributionLines("ad_revenue");
        auto events = rig.AnalyticsLines("ad_impression");
        // Two reports for -0.25, one from each network, and one for the other three values.
        const std::size_t reports = std::isfinite(broken) ? 2u : 1u;
        ASSERT_EQ(records.size(), reports);
        ASSERT_EQ(events.size(), reports);
        for (std::size_t i = 0; i < reports; ++i) {
            EXPECT_EQ(records[i]["revenue"], 0.0);
            // Looked up by name, since the value is the third pair for AdMob and the sixth for
            // LevelPlay.
            for (const auto& pair : events[i]["params"]) {
                if (pair[0] == "value") {
                    EXPECT_EQ(pair[1], 0.0);
                }
            }
        }
        // One warning for each report, although each report writes both a record and an event.
        EXPECT_EQ(rig.firebase.CountLogs(engine::LogLevel::Warning, "recording 0"), static_cast<int>(reports));
        // JSON has no NaN or infinity and the writer would put null there, so the replacement has
        // to happen before the line is written.
        for (const auto& line : rig.AdjustFileLines()) {
            if (line["type"] == "ad_revenue") {
                EXPECT_EQ(line["revenue"], 0.0) << "never null in the file";
            }
        }
    }
}

}  // namespace
}  // namespace firebase_ads_revenue_logger_test
