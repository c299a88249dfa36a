// The soak's figures from trace lines: loads matched to their answers (time
// to fill, p95), retries by attempt, show outcomes on the network that
// showed, impressions from both networks' records, and the per-minute rows.
#include <gtest/gtest.h>

#include "tools/soak/SoakStats.h"

namespace soak_stats_test {
namespace {

using Json = engine::Trace::Json;

// The closed, rewarded and retry lines below carry no network, so a null one leaves the member out
// altogether.
Json Ad(const char* format, const char* action, const char* network = nullptr) {
    Json line = {{"type", "ad"}, {"format", format}, {"action", action}};
    if (network) line["network"] = network;
    return line;
}

// params is a list of [key, value] pairs. Json::array keeps it one: plain braces around pairs that
// start with a string would make an object.
Json Impression(const char* platform, const char* format, double value) {
    return {{"type", "analytics"},
            {"name", "ad_impression"},
            {"params", Json::array({Json::array({"ad_platform", platform}), Json::array({"ad_format", format}),
                                    Json::array({"value", value})})}};
}

TEST(SoakStatsTest, LoadsMeetTheirAnswersAndTimesToFillGiveMeanAndP95) {
    SoakStats stats;
    // Twenty interstitial loads filling after 1 .. 20 s; the answers name
    // the network that filled ("ironSource" as well here).
    double t = 0;
    // Each load starts when the one before fills, so t ends at 210. The times 1 to 20 average 210
    // / 20 = 10.5, and the 95th percentile is the 19th of the 20 values, 19 s.
    for (int i = 1; i <= 20; ++i) {
        stats.Take(Ad("interstitial", "load", "ironSource"), t);
        t += i;
        stats.Take(Ad("interstitial", "loaded", "ironSource"), t);
    }
    // A 21st request, which fails and makes the fill rate 20 / 21. The retry names no network and
    // still counts on ironSource; the watchdog line counts as a reload and adds no request.
    stats.Take(Ad("interstitial", "load", "ironSource"), t);
    stats.Take(Ad("interstitial", "load_failed", "ironSource"), t + 3);
    Json retry = Ad("interstitial", "retry");
    retry["attempt"] = 1;
    stats.Take(retry, t + 3);
    stats.Take(Ad("interstitial", "watchdog_load", "ironSource"), t + 50);

    const SoakStats::Slot& slot = stats.slots().at({"ironSource", "interstitial"});
    EXPECT_EQ(slot.requests, 21);
    EXPECT_EQ(slot.fills, 20);
    EXPECT_EQ(slot.loadFailures, 1);
    EXPECT_NEAR(slot.FillRate(), 20.0 / 21.0, 1e-9);
    EXPECT_DOUBLE_EQ(slot.MeanFillSeconds(), 10.5);
    EXPECT_DOUBLE_EQ(slot.P95FillSeconds(), 19.0);
    EXPECT_EQ(slot.retriesByAttempt.at(1), 1);
    EXPECT_EQ(slot.watchdogReloads, 1);
    EXPECT_EQ(stats.InFlight(), 0);
}

TEST(SoakStatsTest, ShowOutcomesAndRewardsCountOnTheNetworkThatShowed) {
    SoakStats stats;
    stats.Take(Ad("app_open", "load", "ironSource"), 0);
    stats.Take(Ad("app_open", "load", "admob"), 0);
    stats.Take(Ad("app_open", "loaded", "admob"), 2);
    EXPECT_EQ(stats.InFlight(), 1) << "the primary network's app-open load is still out";
    stats.Take(Ad("app_open", "show", "admob"), 5);
    // This line names no network, so it goes to the one in the last app_open show, admob. The
    // rewarded lines below go to ironSource the same way.
    stats.Take(Ad("app_open", "closed"), 9);
    stats.Take(Ad("rewarded", "show", "ironSource"), 10);
    stats.Take(Ad("rewarded", "rewarded"), 15);
    stats.Take(Ad("rewarded", "display_failed"), 16);
    // A banner reloads with no load line of its own: its answer is its request.
    stats.Take(Ad("banner", "loaded", "admob"), 17);

    EXPECT_EQ(stats.slots().at({"admob", "app_open"}).closes, 1);
    EXPECT_EQ(stats.slots().at({"admob", "app_open"}).fillSeconds, std::vector<double>{2.0});
    EXPECT_EQ(stats.slots().at({"ironSource", "rewarded"}).rewards, 1);
    EXPECT_EQ(stats.slots().at({"ironSource", "rewarded"}).showFailures, 1);
    EXPECT_EQ(stats.slots().at({"admob", "banner"}).requests, 1);
    EXPECT_EQ(stats.rewardsGranted(), 1);
}

TEST(SoakStatsTest, ImpressionsOfBothNetworksLandInMinutesWithLoadsInFlight) {
    SoakStats stats;
    // Times fall in rows of 60 s: 10 in row 0, 70 and 100 in row 1, 130 and the finish at 150 in
    // row 2. Slots go by the names of the ad lines, so "rewarded_video" counts as rewarded and
    // "Admob" as admob.
    stats.Take(Impression("ironSource", "rewarded_video", 0.012), 10);
    stats.Take(Impression("Admob", "app_open", 0.0015), 70);
    stats.Take(Ad("interstitial", "load", "ironSource"), 100);
    stats.Take({{"type", "attribution"}, {"action", "ad_revenue"}, {"revenue", 0.0015}}, 130);
    stats.Finish(150);

    EXPECT_EQ(stats.slots().at({"ironSource", "rewarded"}).impressions, 1);
    EXPECT_EQ(stats.slots().at({"admob", "app_open"}).impressions, 1);
    EXPECT_EQ(stats.impressions(), 2);
    // 0.012 + 0.0015; the attribution record repeats the second amount and is counted apart, not
    // added.
    EXPECT_NEAR(stats.revenue(), 0.0135, 1e-12);
    EXPECT_EQ(stats.attributionRecords(), 1);
    ASSERT_EQ(stats.minutes().size(), 3u);
    EXPECT_EQ(stats.minutes()[0].impressions, 1);
    EXPECT_EQ(stats.minutes()[1].impressions, 1);
    EXPECT_EQ(stats.minutes()[1].requests, 1);
    // The load at 100 has no answer, so it is still out when this minute ends.
    EXPECT_EQ(stats.minutes()[1].inFlight, 1);
    EXPECT_EQ(stats.minutes()[2].impressions, 0);
}

}  // namespace
}  // namespace soak_stats_test
