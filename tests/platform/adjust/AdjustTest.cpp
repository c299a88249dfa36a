// The attribution stand-in: what it records, when it assigns the Adjust id,
// and what a bad sandbox section or data folder costs.
#include <optional>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "kit/mmp/AttributionTestRig.h"
#include "platform/adjust/Adjust.h"
#include "platform/standin/Sandbox.h"
#include "platform/standin/SandboxSection.h"

namespace adjust_test {
namespace {

using platform::adjust::Adjust;
using platform::adjust::AdjustConfig;
using platform::adjust::AdjustEnvironment;
using platform::adjust::AdjustLogLevel;
using platform::adjust::StandInSettings;
using testrig::AttributionRig;
using Json = AttributionRig::Json;

// A configuration with an app token, so Start accepts it. The deferred deep link option keeps its
// default, which the start record below reports as false.
AdjustConfig ProductionConfig() {
    AdjustConfig config("app-token", AdjustEnvironment::Production, true);
    config.logLevel = AdjustLogLevel::Error;
    config.sendInBackground = true;
    return config;
}

TEST(AdjustStandIn, RecordsTheStartAndEachEventOnceInTheTraceAndTheFile) {
    AttributionRig rig;
    // Two events before the start share one warning, and neither is recorded: only tok1 appears in
    // the counted tokens below.
    Adjust::TrackEvent("early");
    Adjust::TrackEvent("early again");
    EXPECT_EQ(rig.firebase.CountLogs(engine::LogLevel::Warning, "before the client was started"), 1);

    Adjust::Start(ProductionConfig());
    // The second start only warns. The single start line checked below shows that it leaves no
    // record of its own.
    Adjust::Start(ProductionConfig());
    EXPECT_EQ(rig.firebase.CountLogs(engine::LogLevel::Warning, "already started"), 1);
    Adjust::TrackEvent("tok1");
    // An empty token is refused with a warning and is missing from both the trace and the file.
    Adjust::TrackEvent("");
    EXPECT_EQ(rig.firebase.CountLogs(engine::LogLevel::Warning, "without a token"), 1);

    auto start = rig.AttributionLines("start");
    ASSERT_EQ(start.size(), 1u);
    EXPECT_EQ(start[0]["app_token"], "app-token");
    EXPECT_EQ(start[0]["environment"], "production");
    EXPECT_EQ(start[0]["log_level"], "error");
    EXPECT_EQ(start[0]["send_in_background"], true);
    EXPECT_EQ(rig.CountedTokens(), std::vector<std::string>{"tok1"});
    // The file must hold exactly the accepted calls in call order: one start, then one event.
    EXPECT_EQ(rig.AdjustFileLines(),
              (std::vector<Json>{Json::parse(R"({"type":"start","app_token":"app-token","environment":"production",
                                                 "log_level":"error","send_in_background":true,
                                                 "launch_deferred_deep_link":false})"),
                                 Json::parse(R"({"type":"event","token":"tok1"})")}));
}

TEST(AdjustStandIn, AStartWithoutAnAppTokenStaysStopped) {
    AttributionRig rig;
    Adjust::Start(AdjustConfig("", AdjustEnvironment::Production));
    EXPECT_FALSE(Adjust::IsStarted());
    EXPECT_EQ(rig.firebase.CountLogs(engine::LogLevel::Error, "no app token"), 1);
    // Two seconds is well past the default delay of 0.5 seconds, so an id that was going to come
    // would be here by now.
    rig.firebase.RunFor(2);
    EXPECT_EQ(Adjust::GetAdid(), "") << "a stopped client is never given an id";
}

TEST(AdjustStandIn, TheAdjustIdArrivesAfterTheSandboxDelayOrNever) {
    struct Case {
        const char* section;
        // Seconds from the start until the id is there, or empty when it must not come at all.
        std::optional<double> arrives;
    };
    // The empty section shows the default delay, the second sets both delay and id, and the word
    // "never" turns the id off.
    for (const Case& c : {Case{R"({"adjust": {}})", 0.5}, Case{R"({"adjust": {"adid_delay": 1, "adid": "abc"}})", 1.0},
                          Case{R"({"adjust": {"adid_delay": "never"}})", std::nullopt}}) {
        SCOPED_TRACE(c.section);
        AttributionRig rig;
        platform::standin::StandInBackend::Get().UseSandbox(platform::standin::Sandbox::FromText(c.section, "t.json"));
        Adjust::Start(ProductionConfig());
        EXPECT_EQ(Adjust::GetAdid(), "");
        if (!c.arrives) {
            rig.firebase.RunFor(30);
            EXPECT_EQ(Adjust::GetAdid(), "");
            continue;
        }
        // Brackets the arrival from both sides. For a delay of 0.5 the id must still be empty at
        // 0.45 seconds and present at 0.55; for a delay of 1 the checks fall at 0.95 and 1.05.
        rig.firebase.RunFor(*c.arrives - 0.05);
        EXPECT_EQ(Adjust::GetAdid(), "");
        rig.firebase.RunFor(0.1);
        EXPECT_EQ(Adjust::GetAdid(), StandInSettings::Current().adid);
        // The arrival is traced once, however many frames ran around it.
        EXPECT_EQ(rig.AttributionLines("adid").size(), 1u);
    }
}

TEST(AdjustStandIn, ASectionWithWrongTypesCostsOneLineEachAndKeepsTheDefaults) {
    AttributionRig rig;
    // Three different mistakes: a word other than "never", a number where text is wanted, and a
    // negative latency. Each must be reported by file and key, and one bad value must not hide the
    // next.
    platform::standin::StandInBackend::Get().UseSandbox(platform::standin::Sandbox::FromText(
        R"({"adjust": {"adid_delay": "soon", "adid": 7, "google_ad_id_latency": -1}})", "t.json"));
    EXPECT_EQ(rig.firebase.CountLogs(engine::LogLevel::Error, "t.json: adjust.adid_delay must be"), 1);
    EXPECT_EQ(rig.firebase.CountLogs(engine::LogLevel::Error, "t.json: adjust.adid must be a text"), 1);
    EXPECT_EQ(rig.firebase.CountLogs(engine::LogLevel::Error, "t.json: adjust.google_ad_id_latency must be"), 1);
    // Compared with a default-built value rather than literals, so the test still holds if a
    // default changes.
    const StandInSettings defaults;
    EXPECT_EQ(StandInSettings::Current().adidDelay, defaults.adidDelay);
    EXPECT_EQ(StandInSettings::Current().adid, defaults.adid);
    EXPECT_EQ(StandInSettings::Current().googleAdIdLatency, defaults.googleAdIdLatency);
}

TEST(AdjustStandIn, AnUnwritableDataFolderCostsOneErrorLineAndTheTraceGoesOn) {
    AttributionRig rig;
    // The parent folder does not exist either, so the file cannot be opened. One start and two
    // events then fail to be written, yet only one error is logged.
    engine::Device::Mutable().persistentDataPath = rig.firebase.dataDir / "missing" / "folder";
    Adjust::Start(ProductionConfig());
    Adjust::TrackEvent("a");
    Adjust::TrackEvent("b");
    EXPECT_EQ(rig.CountedTokens(), (std::vector<std::string>{"a", "b"}));
    EXPECT_EQ(rig.firebase.CountLogs(engine::LogLevel::Error, "attribution events file"), 1);
}

TEST(AdjustStandIn, TheAdvertisingIdAndADeferredDeepLinkReachTheirCallbacks) {
    AttributionRig rig;
    StandInSettings settings;
    settings.deferredDeepLink = "curbside://level/4";
    StandInSettings::Configure(settings);
    // The callbacks below write to these by reference, so they have to be declared outside them
    // and stay alive while the rig runs.
    std::string deepLink, advertisingId;
    AdjustConfig config = ProductionConfig();
    config.launchDeferredDeeplink = true;
    config.deferredDeeplinkDelegate = [&deepLink](std::string_view link) { deepLink = link; };
    Adjust::Start(config);
    Adjust::GetGoogleAdId([&advertisingId](std::string id) { advertisingId = std::move(id); });
    // Both callbacks are answered while time runs, and half a second is enough for the link and
    // the advertising id.
    rig.firebase.RunFor(0.5);
    EXPECT_EQ(deepLink, "curbside://level/4");
    EXPECT_EQ(advertisingId, settings.googleAdId);
}

}  // namespace
}  // namespace adjust_test
