// The script steps and the clock the service kit runs on, driving the real
// game: reachability read by the advert placements, the app going to the
// background and back, waits on analytics lines, and a replay that does not
// depend on how fast the machine plays it.
#include <chrono>
#include <cstdlib>
#include <optional>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "AppTestSupport.h"
#include "app/GameHost.h"
#include "app/HeadlessRunner.h"
#include "engine/Device.h"
#include "engine/Scene.h"
#include "engine/Trace.h"
#include "kit/ads/AdsMediationController.h"
#include "kit/common/KitClock.h"
#include "kit/firebase/FirebaseManager.h"
#include "platform/firebase/FirebaseRemoteConfig.h"

namespace kit_script_steps_test {
namespace {

using json = apptest::TraceLine;


struct PlayResult {
    bool played = false;
    std::string error;
    std::vector<json> lines;

    std::vector<json> Analytics(const std::string& name) const {
        std::vector<json> out;
        for (const auto& l : lines)
            if (l.value("type", "") == "analytics" && l.value("name", "") == name) out.push_back(l);
        return out;
    }
};

json Param(const json& line, const std::string& name) {
    for (const auto& pair : line["params"])
        if (pair[0] == name) return pair[1];
    return nullptr;
}

// Plays `scriptText` in a fresh data folder holding `remoteConfig` as the
// server's values; `frameHook` runs at the start of every frame.
PlayResult Play(const std::string& scriptText, const std::string& remoteConfig = {},
         std::function<void()> frameHook = nullptr) {
    apptest::ScratchDir dir;
    if (!remoteConfig.empty()) dir.Write(platform::firebase::FirebaseRemoteConfig::kServerFileName, remoteConfig);
    PlayResult run;
    int sink = engine::Trace::AddSink([&run](const engine::Trace::Json& line) { run.lines.push_back(line); });
    {
        InstallGameSubsystems();
        GameHostOptions options;
        options.dataDir = dir.path();
        GameHost host(std::move(options));
        host.Open();
        if (frameHook) host.scene().AddHook(engine::Scene::Phase::EarlyUpdate, std::move(frameHook));
        std::optional<PlayScript> script = PlayScript::Parse(scriptText, "test.json", run.error);
        if (script) run.played = HeadlessRunner::Play(host, *script, HeadlessRunner::kDefaultSeed, run.error);
    }
    engine::Trace::RemoveSink(sink);
    return run;
}

TEST(KitClockOfTheHost, ThePlayersGameReadsTheWallClockAndEveryOtherRunTheFixedEpoch) {
    using QuorvaneFoundation::Common::KitClock;
    struct Case {
        const char* name;
        bool kitWallClock;
        std::optional<std::int64_t> epoch;
    };
    for (const Case c : {Case{"headless", false, std::nullopt}, Case{"epoch given", false, 1000},
                         Case{"desktop game", true, std::nullopt}}) {
        apptest::ScratchDir dir;
        GameHostOptions options;
        options.dataDir = dir.path();
        options.sceneName.clear();
        options.kitWallClock = c.kitWallClock;
        options.kitEpochUnixMs = c.epoch;
        {
            GameHost host(std::move(options));
            host.Open();
            host.RunFor(0.5);
            if (c.kitWallClock) {
                EXPECT_FALSE(KitClock::IsFixed()) << c.name;
                const auto wall = std::chrono::duration_cast<std::chrono::milliseconds>(
                                      std::chrono::system_clock::now().time_since_epoch())
                                      .count();
                // The same date as the machine's, not the epoch plus half a second.
                EXPECT_LT(std::llabs(KitClock::UnixMilliseconds() - wall), 60000) << c.name;
            } else {
                EXPECT_EQ(KitClock::UnixMilliseconds(), c.epoch.value_or(KitClock::kDefaultEpochUnixMs) + 500) << c.name;
            }
        }
        EXPECT_FALSE(KitClock::IsFixed()) << c.name << ": the wall clock again once the host is gone";
    }
}

TEST(KitScriptSteps, TheNetworkStepIsWhatTheRewardedPlacementReportsAsHasInternet) {
    for (const char* network : {"offline", "online"}) {
        PlayResult run = Play(std::string(R"({"start": "game", "prefs": {"Level": 1}, "steps": [ {"wait": 1}, {"network": ")") + network +
                       R"("}, {"click": "GameCanvas/OnClickSortBooster"}, {"until": "popup:PopupSort", "timeout": 2},
                           {"wait": 0.5}, {"click": "PopupSort/OnClickSortWithAds"},
                           {"until": "analytics:will_show_rewarded", "timeout": 2} ]})");
        ASSERT_TRUE(run.played) << network << ": " << run.error;
        std::vector<json> asked = run.Analytics("will_show_rewarded");
        ASSERT_EQ(asked.size(), 1u) << network;
        EXPECT_EQ(Param(asked[0], "has_internet"), network == std::string("online") ? "True" : "False") << asked[0];
        EXPECT_EQ(Param(asked[0], "has_ads"), "True") << "the LevelPlay stand-in loaded a rewarded video at start-up";
    }
    EXPECT_EQ(engine::Device::facts().internetReachability, engine::NetworkReachability::ViaLocalAreaNetwork)
        << "the next run starts online again";
}

TEST(KitScriptSteps, ComingBackAfterLongerThanTheSleepSettingAsksForTheResumeAdvert) {
    struct Case {
        double away;
        bool asks;
    };
    // "seconds_sleep_show_ads" is 10 by default, and it takes more than that.
    for (const Case c : {Case{5, false}, Case{10, false}, Case{10.5, true}, Case{3600, true}}) {
        PlayResult run = Play(R"({"start": "game", "prefs": {"Level": 1}, "steps": [ {"wait": 1}, {"app_pause": )" + std::to_string(c.away) +
                       R"(}, {"wait": 0.5} ]})");
        ASSERT_TRUE(run.played) << c.away << ": " << run.error;
        std::vector<json> asked = run.Analytics("will_show_aoa");
        ASSERT_EQ(asked.size(), c.asks ? 1u : 0u) << "away " << c.away << " s";
        if (c.asks) {
            EXPECT_EQ(Param(asked[0], "has_ads"), "False");
            EXPECT_NEAR(asked[0]["t"].get<double>(), 1.0, 0.02) << "asked on return, no frames ran while away";
        }
    }
}

// The app_pause step reaches the AdMob banner's auto-refresh through the
// advert controller. The banner (AdMob's: collapsible banners are on by
// default) refreshes 10 s after its impression; the app goes away 3 s after
// the first load. A refresh that falls due while away does not reload, and
// the return waits what is left of the interval, at least 1 s; a refresh not
// yet due keeps to the interval counted on the kit's clock, away time included.
TEST(KitScriptSteps, TheBannerRefreshSkipsWhatFellDueWhileAwayAndWaitsTheRestOfTheIntervalOnReturn) {
    struct Case {
        double away;
        double nextLoadAfterReturn;  // seconds, at the least
    };
    for (const Case c : {Case{30, 1.0}, Case{60, 1.0}, Case{4, 3.0}}) {
        SCOPED_TRACE(testing::Message() << "away " << c.away << " s");
        bool pushed = false;
        PlayResult run = Play(R"({"start": "game", "prefs": {"Level": 1}, "steps": [
                                 {"until": "ad:banner:loaded", "timeout": 5}, {"wait": 3},
                                 {"app_pause": )" + std::to_string(c.away) + R"(}, {"wait": 5} ]})",
                              R"({"collapsible_banner_auto_refresh_interval": 10, "seconds_sleep_show_ads": 100000})",
                              [&pushed] {
                                  using namespace QuorvaneFoundation;
                                  if (pushed || !Ads::AdsMediationController::HasInstance() ||
                                      !Firebase::FirebaseManager::Instance().IsRemoteConfigFetched())
                                      return;
                                  Ads::AdsMediationController::Instance()->PushBannerAppearance(
                                      nullptr, Ads::BannerPosition::Bottom, true, true, false);
                                  pushed = true;
                              });
        ASSERT_TRUE(run.played) << run.error;
        std::vector<double> loads;
        for (const auto& l : run.lines)
            if (l.value("type", "") == "ad" && l.value("format", "") == "banner" && l.value("action", "") == "loaded") {
                EXPECT_EQ(l.value("network", ""), "admob") << l;
                loads.push_back(l["t"].get<double>());
            }
        ASSERT_EQ(loads.size(), 2u) << "the first load and one refresh after the return";
        const double returned = loads[0] + 3.0;
        EXPECT_GE(loads[1] - returned, c.nextLoadAfterReturn - 0.05);
        EXPECT_LE(loads[1] - returned, c.nextLoadAfterReturn + 1.0) << "the stand-in answers within a second";
    }
}

TEST(KitScriptSteps, UntilWaitsForAnAnalyticsLineAndTimesOutWithoutOne) {
    PlayResult run = Play(R"({"start": "game", "prefs": {"Level": 1}, "steps": [ {"until": "analytics:level_start", "timeout": 3},
                                                         {"snapshot": "started"},
                                                         {"until": "analytics:level_end", "timeout": 1} ]})");
    EXPECT_FALSE(run.played);
    EXPECT_NE(run.error.find("step 3 (until \"analytics:level_end\"): timed out after 1 s"), std::string::npos)
        << run.error;
    bool snapshot = false;
    for (const auto& l : run.lines) snapshot = snapshot || l.value("type", "") == "snapshot";
    EXPECT_TRUE(snapshot) << "the first until was met";
}

// Six replays (on a first open, whose own interstitial delay is set to 0
// here): the third shows the replay interstitial for the first time,
// which starts its pacing; the sixth, a few seconds of game time later, is
// past the one-second interval set here and asks for an advert.
constexpr const char* kPacedReplays = R"({"start": "game", "prefs": {"Level": 1}, "seed": 5, "steps": [ {"wait": 1},
    {"click": "GameCanvas/OnClickReplay"}, {"until": "popup:PopupReplay", "timeout": 2}, {"wait": 0.4},
    {"click": "PopupReplay/OnClickReplay"}, {"wait": 0.6},
    {"click": "GameCanvas/OnClickReplay"}, {"until": "popup:PopupReplay", "timeout": 2}, {"wait": 0.4},
    {"click": "PopupReplay/OnClickReplay"}, {"wait": 0.6},
    {"click": "GameCanvas/OnClickReplay"}, {"until": "popup:PopupReplay", "timeout": 2}, {"wait": 0.4},
    {"click": "PopupReplay/OnClickReplay"}, {"wait": 0.6},
    {"click": "GameCanvas/OnClickReplay"}, {"until": "popup:PopupReplay", "timeout": 2}, {"wait": 0.4},
    {"click": "PopupReplay/OnClickReplay"}, {"wait": 0.6},
    {"click": "GameCanvas/OnClickReplay"}, {"until": "popup:PopupReplay", "timeout": 2}, {"wait": 0.4},
    {"click": "PopupReplay/OnClickReplay"}, {"wait": 0.6},
    {"click": "GameCanvas/OnClickReplay"}, {"until": "popup:PopupReplay", "timeout": 2}, {"wait": 0.4},
    {"click": "PopupReplay/OnClickReplay"}, {"wait": 0.6} ]})";
constexpr const char* kFastPacing =
    R"({"qvn_interstitial_interval_in_seconds": 1, "interstitial_from_startup_seconds": 0,
        "qvn_interstitial_delay_at_first_open_in_seconds": 0})";

TEST(KitScriptSteps, APacedReplayGivesTheSameTraceAtTwoVeryDifferentMachineSpeeds) {
    PlayResult fast = Play(kPacedReplays, kFastPacing);
    // About 4 ms of extra work per frame: the seconds between the two
    // interstitial requests take well over the interval in wall time here,
    // and a few hundredths of it on the fast run.
    PlayResult slow = Play(kPacedReplays, kFastPacing, [] {
        const auto until = std::chrono::steady_clock::now() + std::chrono::milliseconds(4);
        while (std::chrono::steady_clock::now() < until) {
        }
    });
    ASSERT_TRUE(fast.played) << fast.error;
    ASSERT_TRUE(slow.played) << slow.error;

    std::vector<json> asked = fast.Analytics("will_show_interstitial");
    ASSERT_EQ(asked.size(), 1u) << "the pacing rule let exactly the second request through";
    EXPECT_EQ(Param(asked[0], "placement"), "replay_game") << asked[0];

    ASSERT_EQ(fast.lines.size(), slow.lines.size());
    for (std::size_t i = 0; i < fast.lines.size(); ++i) ASSERT_EQ(fast.lines[i], slow.lines[i]) << "line " << i;
}

}  // namespace
}  // namespace kit_script_steps_test
