// The LevelPlay adapter's revenue records: every impression the stand-in
// reports becomes one attribution record and one "ad_impression" event, with
// the impression's own texts; one with members missing is recorded with
// empty texts and 0 revenue, after one warning.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "kit/ads/IronSourceAdsMediation.h"
#include "kit/mmp/AttributionTestRig.h"
#include "platform/levelplay/LevelPlay.h"
#include "platform/levelplay/StandInSettings.h"
#include "platform/standin/TestAdvert.h"

namespace iron_source_revenue_test {
namespace {

using QuorvaneFoundation::Ads::IronSourceAdsMediation;
using Json = testrig::AttributionRig::Json;
namespace lp = platform::levelplay;

struct RevenueCase {
    const char* name;
    std::vector<std::string> missing;
    Json record;  // the attribution record, without its stamp
    Json params;  // of "ad_impression", in order
    int warnings;
};

// Cases print by name in test lists and failure messages, not as bytes.
void PrintTo(const RevenueCase& c, std::ostream* os) { *os << c.name; }

class IronSourceRevenueTest : public ::testing::TestWithParam<RevenueCase> {};

// Plays one interstitial from load to close on the rig's clock, then reads back what each service
// was sent. The steps need their order: Init, a wait, the load, another wait, and only then the
// show.
TEST_P(IronSourceRevenueTest, AnInterstitialImpressionIsRecordedOnceInEachPlaceInItsOrder) {
    testrig::AttributionRig rig;
    // LevelPlay's state outlives a test. An ASSERT that fails returns at once and skips the Reset
    // on the last line, so this one gives each case a fresh start whatever ran before.
    lp::LevelPlay::Reset();
    lp::StandInSettings settings;
    settings.adNetwork = "unityads";
    settings.Of(lp::StandInFormat::Interstitial).revenue = 0.0042;
    settings.impressionMissing = GetParam().missing;
    // Shorter than the 3.5 run after the show, so the advert closes by itself within it.
    settings.autoClose = 3;
    lp::StandInSettings::Configure(settings);
    rig.StartServices();
    {
        // The adapter lives only in this block and is destroyed before the records are read.
        IronSourceAdsMediation adapter;
        adapter.Init();
        rig.firebase.RunFor(0.3);
        adapter.LoadInterstitial();
        rig.firebase.RunFor(0.6);
        ASSERT_TRUE(adapter.IsInterstitialAvailable());
        adapter.ShowInterstitial("replay_game");
        rig.firebase.RunFor(3.5);
    }
    auto records = rig.AttributionLines("ad_revenue");
    ASSERT_EQ(records.size(), 1u);
    Json record = records[0];
    // These members are taken off before the comparison. What is left must match the row exactly,
    // so an unexpected extra member fails the test too.
    for (const char* stamp : {"t", "frame", "type", "at", "time"}) record.erase(stamp);
    EXPECT_EQ(record, GetParam().record);
    auto events = rig.AnalyticsLines("ad_impression");
    ASSERT_EQ(events.size(), 1u);
    EXPECT_EQ(events[0]["params"], GetParam().params);
    // The count is per impression, not per member: MissingMembers leaves out three members and
    // still expects 1.
    EXPECT_EQ(rig.firebase.CountLogs(engine::LogLevel::Warning, "impression data without"), GetParam().warnings);
    lp::LevelPlay::Reset();
}

// Builds an array of two-element arrays rather than an object, so the order of the parameters
// takes part in the comparison.
Json Pairs(std::initializer_list<std::pair<const char*, Json>> pairs) {
    Json out = Json::array();
    for (const auto& [name, value] : pairs) out.push_back(Json::array({name, value}));
    return out;
}

// The two places treat a missing network differently: the attribution record has no "network"
// member at all, while the event keeps "ad_source" with an empty text. Leaving out "instance_name"
// likewise empties "ad_unit_name". The last argument turns each row's name into the test's suffix,
// so names must be unique and made of letters and digits.
INSTANTIATE_TEST_SUITE_P(
    IronSource, IronSourceRevenueTest,
    ::testing::Values(
        RevenueCase{"Complete",
                    {},
                    {{"action", "ad_revenue"}, {"source", "ironsource_sdk"}, {"revenue", 0.0042}, {"currency", "USD"},
                     {"network", "unityads"}, {"unit", "interstitial"}, {"placement", "replay_game"}},
                    Pairs({{"ad_platform", "ironSource"}, {"ad_source", "unityads"}, {"ad_unit_name", "Bidding"},
                           {"ad_format", "interstitial"}, {"currency", "USD"}, {"value", 0.0042},
                           {"placement", "replay_game"}}),
                    0},
        RevenueCase{"MissingMembers",
                    {"revenue", "ad_network", "instance_name"},
                    {{"action", "ad_revenue"}, {"source", "ironsource_sdk"}, {"revenue", 0.0}, {"currency", "USD"},
                     {"unit", "interstitial"}, {"placement", "replay_game"}},  // no network: none is named
                    Pairs({{"ad_platform", "ironSource"}, {"ad_source", ""}, {"ad_unit_name", ""},
                           {"ad_format", "interstitial"}, {"currency", "USD"}, {"value", 0.0},
                           {"placement", "replay_game"}}),
                    1}),
    [](const auto& paramInfo) { return std::string(paramInfo.param.name); });

}  // namespace
}  // namespace iron_source_revenue_test
