// The kit's advert analytics: every event with its parameters in order, and
// which of them the attribution service counts, by which token.
#include <functional>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/Device.h"
#include "kit/ads/ScriptedAdsMediation.h"
#include "kit/analytics/BuiltinAnalytics.h"
#include "kit/mmp/AttributionTestRig.h"

namespace builtin_analytics_test {
namespace {

using QuorvaneFoundation::Analytics::AnalyticsParameters;
using QuorvaneFoundation::Analytics::BuiltinAnalytics;
using QuorvaneFoundation::Analytics::ParameterList;
using QuorvaneFoundation::Config::QuorvaneAppSettings;
using testrig::AttributionRig;
using Json = AttributionRig::Json;

// One advert format: its event name, the function that logs it and the setting that holds its
// token.
struct ShowSuccessCase {
    const char* event;
    void (*log)(ParameterList);
    // A pointer to the settings member rather than a copy of its text, so one test can read the
    // token and another can empty it through the same row.
    std::string QuorvaneAppSettings::*token;  // null: never counted
};

// Shared by the two tests below and built once, on the first call. A new format needs a row here
// to be covered by both.
const std::vector<ShowSuccessCase>& ShowSuccessCases() {
    static const std::vector<ShowSuccessCase> cases{
        {"aoa_show_success", &BuiltinAnalytics::LogAOAShowSuccess, &QuorvaneAppSettings::AndroidAoaShowSuccessEventToken},
        {"banner_show_success", &BuiltinAnalytics::LogBannerShowSuccess,
         &QuorvaneAppSettings::AndroidBannerShowSuccessEventToken},
        {"collap_banner_show_success", &BuiltinAnalytics::LogCollapsibleBannerShowSuccess,
         &QuorvaneAppSettings::AndroidCollapBannerShowSuccessEventToken},
        {"mrec_show_success", &BuiltinAnalytics::LogMrecShowSuccess,
         &QuorvaneAppSettings::AndroidMrecShowSuccessEventToken},
        {"inter_show_success", &BuiltinAnalytics::LogInterShowSuccess,
         &QuorvaneAppSettings::AndroidInterShowSuccessEventToken},
        {"rewarded_show_success", &BuiltinAnalytics::LogRewardedShowSuccess,
         &QuorvaneAppSettings::AndroidRewardedShowSuccessEventToken},
        {"rewarded_inter_show_success", &BuiltinAnalytics::LogRewardedInterShowSuccess, nullptr},
        {"native_show_success", &BuiltinAnalytics::LogNativeShowSuccess,
         &QuorvaneAppSettings::AndroidNativeShowSuccessEventToken},
        {"native_overlay_show_success", &BuiltinAnalytics::LogNativeOverlayShowSuccess,
         &QuorvaneAppSettings::AndroidNativeOverlayShowSuccessEventToken},
    };
    return cases;
}

// Each row gets its own rig, so events and counted tokens from one format cannot be mistaken for
// those of the next.
TEST(BuiltinAnalytics, EachShowSuccessGoesToAnalyticsAsGivenAndIsCountedByItsFormatsToken) {
    for (const ShowSuccessCase& c : ShowSuccessCases()) {
        SCOPED_TRACE(c.event);
        AttributionRig rig;
        rig.StartServices();
        const AnalyticsParameters parameters{{"ad_platform", "Admob"}, {"placement", "home"}};
        c.log(parameters);

        auto sent = rig.AnalyticsLines(c.event);
        ASSERT_EQ(sent.size(), 1u);
        // The parameters are an array of pairs, so this checks their order as well as their
        // values.
        EXPECT_EQ(sent[0]["params"], Json::parse(R"([["ad_platform","Admob"],["placement","home"]])"));
        if (c.token) {
            const std::string& token = AttributionRig::Settings().*c.token;
            EXPECT_FALSE(token.empty()) << "the shipped asset has a token for every counted format";
            // Comparing the whole list proves two things at once: the format's own token was
            // counted exactly once, and no other format's token was counted with it.
            EXPECT_EQ(rig.CountedTokens(), std::vector<std::string>{token});
        } else {
            EXPECT_TRUE(rig.CountedTokens().empty()) << "analytics only";
        }
    }
}

// Formats without a token member are skipped, since the test above already covers them.
TEST(BuiltinAnalytics, AFormatWhoseTokenIsEmptyOrMissingInTheSettingsReachesAnalyticsOnly) {
    for (const ShowSuccessCase& c : ShowSuccessCases()) {
        if (!c.token) continue;
        SCOPED_TRACE(c.event);
        AttributionRig rig;
        rig.StartServices();
        // Emptied after the services have started, so the test also requires the token to be
        // looked up when the event is logged, not kept from the start.
        AttributionRig::Settings().*c.token = "";  // what an asset without the member reads as
        c.log({});
        EXPECT_EQ(rig.AnalyticsLines(c.event).size(), 1u);
        EXPECT_TRUE(rig.CountedTokens().empty());
        EXPECT_EQ(rig.firebase.CountLogs(engine::LogLevel::Warning, "Adjust"), 0) << "ignored without a message";
    }
}

// One "will show" event, its logging function and its token.
struct WillShowCase {
    const char* event;
    void (*log)(bool, std::string_view, std::string_view, ParameterList);
    // A function rather than a member pointer, because will_show_aoa has no setting to point at
    // and answers with an empty text.
    std::string (*token)();  // empty: never counted
};

// Logs each event twice, first online without extras, then offline with two. The flags arrive as
// the texts "True" and "False", while an extra keeps its own type: level stays the number 3.
TEST(BuiltinAnalytics, WillShowSendsFourTextParametersThenTheExtrasAndCountsTheTwoWithTokens) {
    const std::vector<WillShowCase> cases{
        {"will_show_interstitial", &BuiltinAnalytics::LogWillShowInterstitialAds,
         [] { return AttributionRig::Settings().AndroidWillShowInterstitialEventToken; }},
        {"will_show_rewarded", &BuiltinAnalytics::LogWillShowRewardedAds,
         [] { return AttributionRig::Settings().AndroidWillShowRewardedEventToken; }},
        {"will_show_aoa", &BuiltinAnalytics::LogWillShowAoa, [] { return std::string(); }},
    };
    for (const WillShowCase& c : cases) {
        SCOPED_TRACE(c.event);
        AttributionRig rig;
        rig.StartServices();
        c.log(true, "admob", "replay", {});
        // Changed between the two calls, so "has_internet" must be read from the device at each
        // log. The next row expects "True" for its first call again and therefore relies on a new
        // rig starting with a reachable device.
        engine::Device::Mutable().internetReachability = engine::NetworkReachability::NotReachable;
        const AnalyticsParameters extras{{"level", 3}, {"source", "win"}};
        c.log(false, "none", "booster", extras);

        auto sent = rig.AnalyticsLines(c.event);
        ASSERT_EQ(sent.size(), 2u);
        EXPECT_EQ(sent[0]["params"], Json::parse(R"([["has_ads","True"],["network","admob"],["placement","replay"],
                                                      ["has_internet","True"]])"));
        EXPECT_EQ(sent[1]["params"], Json::parse(R"([["has_ads","False"],["network","none"],["placement","booster"],
                                                      ["has_internet","False"],["level",3],["source","win"]])"));
        const std::string token = c.token();
        // Both calls count, whatever has_ads says: will_show_interstitial expects its token twice,
        // will_show_aoa an empty list.
        const std::vector<std::string> counted =
            token.empty() ? std::vector<std::string>{} : std::vector<std::string>{token, token};
        EXPECT_EQ(rig.CountedTokens(), counted);
    }
}

// Follows the path of a real impression: the adapter's log helper hands the event to the installed
// sink, which passes it on to BuiltinAnalytics and from there to both services.
TEST(BuiltinAnalytics, AnAdaptersShowSuccessArrivesThroughTheInstalledSink) {
    AttributionRig rig;
    rig.StartServices();
    BuiltinAnalytics::InstallShowSuccessSink();
    testrig::ScriptedAdsMediation levelPlay("ironSource");
    // Needed before the log call: it stores "replay" as the current interstitial placement, which
    // the event then carries. No load is required, as the scripted adapter does not check
    // availability.
    levelPlay.ShowInterstitial("replay");
    levelPlay.LogInterShowSuccessEvent();
    levelPlay.LogRewardedInterShowSuccessEvent();
    // The sink is static and would outlive this test. It is removed before the assertions, because
    // a failed ASSERT returns at once and would leave it installed for later tests.
    QuorvaneFoundation::Ads::BaseAdsMediation::SetShowSuccessSink(nullptr);

    auto sent = rig.AnalyticsLines("inter_show_success");
    ASSERT_EQ(sent.size(), 1u);
    EXPECT_EQ(sent[0]["params"], Json::parse(R"([["ad_platform","ironSource"],["placement","replay"]])"));
    EXPECT_EQ(rig.AnalyticsLines("rewarded_inter_show_success").size(), 1u);
    // Two events were logged but one token is expected, since the rewarded interstitial format has
    // none.
    EXPECT_EQ(rig.CountedTokens(), std::vector<std::string>{AttributionRig::Settings().AndroidInterShowSuccessEventToken});
}

// Checks the two properties against the rig's settings, then logs before the services start.
TEST(BuiltinAnalytics, TheTokenPropertiesAreTheSettingsFirstTwoTokens) {
    AttributionRig rig;
    EXPECT_EQ(BuiltinAnalytics::WillShowInterstitialAdsEventToken(), "test-android-will-show-interstitial-event-token");
    EXPECT_EQ(BuiltinAnalytics::WillShowRewardedAdsEventToken(), "test-android-will-show-rewarded-event-token");
    // Emptied before the log call, so the event has no token to count either when it is logged or
    // when the held event is finally sent.
    AttributionRig::Settings().AndroidWillShowRewardedEventToken = "";
    BuiltinAnalytics::LogWillShowRewardedAds(false, "none", "win", {});
    rig.StartServices();
    EXPECT_EQ(rig.AnalyticsLines("will_show_rewarded").size(), 1u) << "held until Firebase was ready, then sent";
    EXPECT_TRUE(rig.CountedTokens().empty());
}

}  // namespace
}  // namespace builtin_analytics_test
