// The simulated LevelPlay SDK as an adapter meets it: notifications on the
// SDK's thread after the sandbox's latencies, scripted outcomes, seeded
// fill draws, test adverts with their reward timing, and the sandbox faults.
#include <gtest/gtest.h>

#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "engine/Log.h"
#include "engine/Scene.h"
#include "engine/Time.h"
#include "platform/levelplay/LevelPlay.h"
#include "platform/levelplay/LevelPlayBannerAd.h"
#include "platform/levelplay/LevelPlayInterstitialAd.h"
#include "platform/levelplay/StandInSettings.h"
#include "platform/standin/Sandbox.h"
#include "platform/standin/StandInBackend.h"
#include "platform/standin/TestAdvert.h"

namespace level_play_stand_in_test {
namespace {

using platform::levelplay::CallbackThread;
using platform::levelplay::LevelPlay;
using platform::levelplay::LevelPlayAdError;
using platform::levelplay::LevelPlayAdFormat;
using platform::levelplay::LevelPlayAdInfo;
using platform::levelplay::LevelPlayAdSize;
using platform::levelplay::LevelPlayBannerAd;
using platform::levelplay::LevelPlayBannerPosition;
using platform::levelplay::LevelPlayImpressionData;
using platform::levelplay::LevelPlayInterstitialAd;
using platform::levelplay::LoadOutcome;
using platform::levelplay::StandInFormat;
using platform::levelplay::StandInSettings;
using platform::standin::StandInBackend;
using platform::standin::TestAdvert;

// Common ground for these tests. The back end and LevelPlay hold state shared by the whole
// process, so both are reset before and after each test. Tests register listeners that write to
// heard, let time pass with RunFor, and compare the list.
class LevelPlayStandInTest : public ::testing::Test {
protected:
    LevelPlayStandInTest() {
        StandInBackend::Get().Reset();
        LevelPlay::Reset();
        engine::Time::SetTimeScale(1.0f);
        // Collects error lines only, for tests that expect faults to be reported or expect none.
        errorSink = engine::Log::AddSink([this](engine::LogLevel level, std::string_view text) {
            if (level == engine::LogLevel::Error) errors.emplace_back(text);
        });
        scene = std::make_unique<engine::Scene>();
    }
    // The sink's lambda and the listeners point at this object, so they have to be gone before its
    // members are destroyed. Removing the sink last still catches errors logged while the scene is
    // torn down. The time scale goes back to 1 because a paused advert sets it to 0.
    ~LevelPlayStandInTest() override {
        StandInBackend::Get().Reset();
        LevelPlay::Reset();
        scene.reset();
        engine::Log::RemoveSink(errorSink);
        engine::Time::SetTimeScale(1.0f);
    }

    // Begins from a default StandInSettings on each call, so changes don't add up: a second call
    // drops what the first one set unless it sets it again.
    void Configure(const std::function<void(StandInSettings&)>& change) {
        StandInSettings settings;
        change(settings);
        StandInSettings::Configure(settings);
    }

    // A... is deduced from the list, so the callback must accept that list's arguments. The
    // delegate is tied to this fixture.
    template <typename... A, typename F>
    void Listen(engine::CallbackList<A...>& list, F callback) {
        list.Add(engine::Delegate<void(A...)>::FromLambda(this, callback));
    }

    // Notes a notification with the thread it arrived on.
    void Note(std::string what) {
        // Notifications come on the SDK's thread by default, hence the lock. Text and thread id
        // are added under the same lock, so equal indexes belong together until a test clears
        // heard, which leaves threads as it is.
        std::lock_guard lock(mutex);
        heard.push_back(std::move(what));
        threads.push_back(std::this_thread::get_id());
    }

    // Leaves 0.3 s for the answer to the initialisation. The rewarded video is then loaded without
    // a further call, and tests that need it run another 0.6 s first. The interstitial and banner
    // tests use this as their start too.
    void InitRewarded() {
        LevelPlay::Init("app-key", "", {LevelPlayAdFormat::Rewarded});
        scene->RunFor(0.3);
    }

    // Must come before the initialisation when a test wants to hear the first "available". The
    // placement is added to the reward's text, so a test can see that the name given to the show
    // comes back with it.
    void ListenToRewarded() {
        Listen(LevelPlay::OnRewardedVideoAdAvailable(), [this](const LevelPlayAdInfo&) { Note("available"); });
        Listen(LevelPlay::OnRewardedVideoAdUnavailable(), [this] { Note("unavailable"); });
        Listen(LevelPlay::OnRewardedVideoAdRewarded(), [this](const std::string& placement, const LevelPlayAdInfo&) { Note("rewarded:" + placement); });
        Listen(LevelPlay::OnRewardedVideoAdShowFailed(), [this](const LevelPlayAdError&, const LevelPlayAdInfo&) { Note("show_failed"); });
        Listen(LevelPlay::OnRewardedVideoAdClosed(), [this](const LevelPlayAdInfo&) { Note("closed"); });
    }

    std::unique_ptr<engine::Scene> scene;
    int errorSink = 0;
    std::vector<std::string> errors;
    std::mutex mutex;
    std::vector<std::string> heard;
    std::vector<std::thread::id> threads;
};

TEST_F(LevelPlayStandInTest, InitialisationAnswersOnTheSdkThreadAndLoadsRewardedVideosByItself) {
    Configure([](StandInSettings& s) { s.initLatency = 0.2; s.loadLatency = 0.5; });
    Listen(LevelPlay::OnSdkInitializationCompleted(), [this] { Note("completed"); });
    Listen(LevelPlay::OnInitSuccess(), [this] { Note("success"); });
    ListenToRewarded();
    LevelPlay::Init("app-key", "", {LevelPlayAdFormat::Rewarded});

    // The answer is due at 0.2 s, so nothing is heard at 0.15 s and both notifications are there
    // at 0.25 s. The load starts with that answer and takes 0.5 s, which puts "available" at 0.7
    // s, before the last check at 0.75 s.
    scene->RunFor(0.15);
    EXPECT_TRUE(heard.empty());
    scene->RunFor(0.1);
    EXPECT_EQ(heard, (std::vector<std::string>{"completed", "success"}));
    EXPECT_FALSE(LevelPlay::IsRewardedVideoAvailable());
    scene->RunFor(0.5);
    EXPECT_EQ(heard.back(), "available");
    EXPECT_TRUE(LevelPlay::IsRewardedVideoAvailable());
    for (auto id : threads) EXPECT_NE(id, std::this_thread::get_id());
}

TEST_F(LevelPlayStandInTest, InitialisationFailsWithAnEmptyAppKeyOrWhenTheSandboxSaysSo) {
    Listen(LevelPlay::OnInitFailed(), [this](const LevelPlayAdError& e) { Note(e.errorMessage); });
    // All three calls are made before time passes, while the settings change between them. Each
    // call is answered by the settings in force when it was made: the first fails for its empty
    // key, the second is told to fail, and the third gets no answer at all, so two messages are
    // heard.
    LevelPlay::Init("", "", {LevelPlayAdFormat::Rewarded});
    Configure([](StandInSettings& s) { s.initSucceeds = false; });
    LevelPlay::Init("app-key", "", {LevelPlayAdFormat::Rewarded});
    Configure([](StandInSettings& s) { s.initCompletes = false; });
    LevelPlay::Init("app-key", "", {LevelPlayAdFormat::Rewarded});
    scene->RunFor(1.0);
    EXPECT_EQ(heard, (std::vector<std::string>{"the app key is empty", "initialisation failed"}));
    EXPECT_FALSE(LevelPlay::IsInitialized());
    // Calls are counted whether or not they succeed or are answered.
    EXPECT_EQ(LevelPlay::CurrentSwitches().initCalls, 3);
}

TEST_F(LevelPlayStandInTest, InterstitialLoadsFollowTheirScriptThenTheFillRate) {
    Configure([](StandInSettings& s) {
        // A script is used up one outcome per load. Once it is empty the fill rate decides, and 0
        // means that a load is never filled.
        s.Of(StandInFormat::Interstitial).outcomes = {LoadOutcome::NoFill, LoadOutcome::Timeout,
                                                      LoadOutcome::DisplayFailed};
        s.Of(StandInFormat::Interstitial).fill = 0;
    });
    InitRewarded();
    LevelPlayInterstitialAd ad("inter-unit");
    Listen(ad.OnAdLoaded(), [this](const LevelPlayAdInfo& info) { Note("loaded:" + info.adUnitId); });
    Listen(ad.OnAdLoadFailed(), [this](const LevelPlayAdError& e) { Note("failed:" + std::to_string(e.errorCode)); });
    Listen(ad.OnAdDisplayFailed(), [this](const LevelPlayAdInfo&, const LevelPlayAdError&) { Note("display_failed"); });

    // One load more than the script has outcomes, so the last one falls to the fill rate. The 0.6
    // s lets each load finish before the next begins.
    for (int i = 0; i < 4; ++i) {
        ad.LoadAd();
        scene->RunFor(0.6);
    }
    // no_fill, timeout (nothing), display_failed (loads), then fill 0.
    EXPECT_EQ(heard, (std::vector<std::string>{"failed:509", "loaded:inter-unit", "failed:509"}));

    heard.clear();
    // This starts from default settings again, so the fill of 0 above no longer applies.
    Configure([](StandInSettings& s) { s.Of(StandInFormat::Interstitial).outcomes = {LoadOutcome::DisplayFailed}; });
    ad.LoadAd();
    scene->RunFor(0.6);
    // An outcome of DisplayFailed loads like a good advert and reports ready. The failure comes
    // only with the show, and no test advert is put up.
    ASSERT_TRUE(ad.IsAdReady());
    ad.ShowAd("replay");
    scene->RunFor(0.1);
    EXPECT_EQ(heard, (std::vector<std::string>{"loaded:inter-unit", "display_failed"}));
    EXPECT_EQ(TestAdvert::Current(), nullptr);
}

TEST_F(LevelPlayStandInTest, AnInterstitialShowsATestAdvertThatCanBeClosedOnlyAfterItsDelay) {
    Configure([](StandInSettings& s) { s.interstitialCloseDelay = 3; });
    // Makes the SDK stop game time while an advert shows, which the time scale checks below rely
    // on.
    LevelPlay::SetPauseGame(true);
    InitRewarded();
    LevelPlayInterstitialAd ad("inter-unit");
    Listen(ad.OnAdDisplayed(), [this](const LevelPlayAdInfo& i) { Note("displayed:" + i.placementName); });
    Listen(ad.OnAdClosed(), [this](const LevelPlayAdInfo&) { Note("closed"); });
    Listen(LevelPlay::OnImpressionDataReady(), [this](const LevelPlayImpressionData& d) { Note("impression:" + d.adUnit.value_or("?")); });
    ad.LoadAd();
    scene->RunFor(0.6);
    ad.ShowAd("replay");
    // The show uses up the loaded advert at once, before any notification arrives.
    EXPECT_FALSE(ad.IsAdReady());
    scene->RunFor(0.1);
    EXPECT_EQ(heard, (std::vector<std::string>{"displayed:replay", "impression:interstitial"}));

    TestAdvert* advert = TestAdvert::Current();
    ASSERT_NE(advert, nullptr);
    EXPECT_EQ(engine::Time::timeScale(), 0.0f) << "the game is paused while the advert shows";
    EXPECT_FALSE(advert->CanClose());
    // A close before the delay is over is ignored: it neither removes the advert nor sends a
    // notification.
    advert->Close();
    // 0.1 + 2.0 = 2.1 s after the show the button is still missing; another second makes 3.1 s and
    // passes the delay of 3. The delay runs on although the time scale is 0.
    scene->RunFor(2.0);
    EXPECT_EQ(heard.size(), 2u) << "the close button is not there before 3 s";
    scene->RunFor(1.0);
    ASSERT_TRUE(advert->CanClose());
    advert->Close();
    scene->RunFor(0.1);
    EXPECT_EQ(heard.back(), "closed");
    EXPECT_EQ(TestAdvert::Current(), nullptr);
    // Closing the advert starts game time again.
    EXPECT_EQ(engine::Time::timeScale(), 1.0f);
    ad.ShowAd("replay");  // nothing loaded any more
    EXPECT_EQ(TestAdvert::Current(), nullptr);
}

// One way of watching a rewarded video, and the notifications that must follow, in order.
struct RewardedCase {
    const char* name;
    double closeAt;  // seconds after the show
    std::vector<std::string> heard;
};

// Adds the parameter to the common fixture, so its resets and listeners apply to each case as
// well.
class LevelPlayRewardedTest : public LevelPlayStandInTest, public ::testing::WithParamInterface<RewardedCase> {};

TEST_P(LevelPlayRewardedTest, TheRewardIsEarnedAtItsTimeAndForfeitedByAnEarlierClose) {
    // The reward falls due 5 s into the advert. A close at 5.5 s comes after it and gives the
    // reward, then the close; a close at 2 s gives the close alone.
    Configure([](StandInSettings& s) { s.rewardedDuration = 5; });
    ListenToRewarded();
    InitRewarded();
    scene->RunFor(0.6);
    // Drops the "available" of the first load, so that heard holds only what the show brings.
    heard.clear();
    LevelPlay::ShowRewardedVideo("continue");
    EXPECT_FALSE(LevelPlay::IsRewardedVideoAvailable());
    scene->RunFor(GetParam().closeAt);
    // Current() is null when no advert is up, so the pointer is tested before the close.
    if (TestAdvert* advert = TestAdvert::Current()) advert->Close();
    // Long enough for the close to be told, yet short of the next load. Its "available" would
    // otherwise end up in the list compared below; the 0.6 s further on gives that load its time.
    scene->RunFor(0.1);
    EXPECT_EQ(heard, GetParam().heard);
    scene->RunFor(0.6);
    EXPECT_TRUE(LevelPlay::IsRewardedVideoAvailable()) << "the SDK loads the next video after a close";
}

INSTANTIATE_TEST_SUITE_P(
    LevelPlay, LevelPlayRewardedTest,
    ::testing::Values(RewardedCase{"WatchedToTheEnd", 5.5, {"rewarded:continue", "closed"}},
                      RewardedCase{"ClosedAtTwoSeconds", 2.0, {"closed"}}),
    [](const auto& paramInfo) { return std::string(paramInfo.param.name); });

TEST_F(LevelPlayStandInTest, ARewardedShowWithNothingLoadedFailsAndAnAutoCloseEndsTheAdvertByItself) {
    Configure([](StandInSettings& s) { s.autoClose = 6; });
    ListenToRewarded();
    // Comes before the initialisation, so nothing can be loaded. The caller is told through a
    // notification rather than left waiting.
    LevelPlay::ShowRewardedVideo("booster");
    scene->RunFor(0.1);
    EXPECT_EQ(heard, std::vector<std::string>{"show_failed"});
    InitRewarded();
    scene->RunFor(0.6);
    heard.clear();
    LevelPlay::ShowRewardedVideo("booster");
    // Nobody closes the advert here: it ends by itself at 6 s, after the reward has been earned,
    // and 6.1 s covers both.
    scene->RunFor(6.1);
    EXPECT_EQ(heard, (std::vector<std::string>{"rewarded:booster", "closed"}));
}

TEST_F(LevelPlayStandInTest, TheSandboxChoosesTheThreadAndCanSendEveryShowOutcomeTwice) {
    Configure([](StandInSettings& s) {
        s.callbackThread = CallbackThread::Main;
        // Doubles the outcomes of a show only: "available" belongs to a load and is heard once,
        // while the reward and the close come twice each.
        s.duplicateCallbacks = true;
        s.autoClose = 5.5;
    });
    ListenToRewarded();
    InitRewarded();
    scene->RunFor(0.6);
    LevelPlay::ShowRewardedVideo("win");
    // Stops 0.3 s after the advert closes itself at 5.5 s, before the next video reports
    // "available".
    scene->RunFor(5.8);
    EXPECT_EQ(heard, (std::vector<std::string>{"available", "rewarded:win", "rewarded:win", "closed", "closed"}));
    // With the main thread chosen, callbacks arrive on the thread that runs the scene, which is
    // the test's own.
    for (auto id : threads) EXPECT_EQ(id, std::this_thread::get_id());
}

TEST_F(LevelPlayStandInTest, FillDrawsReplayForTheSameSeed) {
    // Seeds right before drawing, so that each run begins at the same point of the random stream.
    // The result is one character per load, which makes two runs easy to compare.
    auto draws = [](std::uint32_t seed) {
        StandInSettings settings;
        settings.Of(StandInFormat::Interstitial).fill = 0.5;
        StandInSettings::Configure(settings);
        StandInBackend::Get().Seed(seed);
        std::string outcomes;
        for (int i = 0; i < 32; ++i)
            outcomes += StandInSettings::NextOutcome(StandInFormat::Interstitial) == LoadOutcome::Fill ? 'F' : '-';
        return outcomes;
    };
    const std::string first = draws(7);
    EXPECT_EQ(draws(7), first);
    EXPECT_NE(draws(8), first);
    // Both outcomes must occur, or equal strings would prove little: a source that always filled
    // would replay as well.
    EXPECT_NE(first.find('F'), std::string::npos);
    EXPECT_NE(first.find('-'), std::string::npos);
}

TEST_F(LevelPlayStandInTest, ABannerShowsItselfOnLoadAndADestroyedOneHearsNothing) {
    InitRewarded();
    Listen(LevelPlay::OnImpressionDataReady(), [this](const LevelPlayImpressionData& d) {
        Note("impression:" + d.adUnit.value_or("?") + ":" + d.placement.value_or("?"));
    });
    LevelPlayBannerAd banner("banner-unit", LevelPlayAdSize::Banner(), LevelPlayBannerPosition::BottomCenter,
                             "default_banner", true, false);
    LevelPlayBannerAd mrec("mrec-unit", LevelPlayAdSize::MediumRectangle(), LevelPlayBannerPosition::TopCenter,
                           "default_mrec", true, false);
    Listen(banner.OnAdLoaded(), [this](const LevelPlayAdInfo&) { Note("banner-loaded"); });
    Listen(mrec.OnAdLoaded(), [this](const LevelPlayAdInfo&) { Note("mrec-loaded"); });
    banner.LoadAd();
    mrec.LoadAd();
    // Destroyed while its load is still under way. Neither the loaded notification nor an
    // impression may follow, though the load had been asked for.
    mrec.DestroyAd();
    scene->RunFor(0.6);
    EXPECT_EQ(heard, (std::vector<std::string>{"banner-loaded", "impression:banner:default_banner"}));
    // No show was requested: the load alone made the banner visible.
    EXPECT_TRUE(banner.IsVisible());
    EXPECT_FALSE(mrec.IsVisible());
    banner.HideAd();
    EXPECT_FALSE(banner.IsVisible());
    // Alive() still counts the destroyed banner, because both objects exist until the end of the
    // test.
    EXPECT_EQ(LevelPlayBannerAd::Alive().size(), 2u);
}

TEST_F(LevelPlayStandInTest, TheSandboxSectionSetsEveryBehaviourAndANamedFaultKeepsItsDefault) {
    StandInBackend::Get().UseSandbox(platform::standin::Sandbox::FromText(
        R"({"levelplay": {"fill": 0, "fill_banner": 0.5, "load_latency": 1.5,
             "rewarded_outcomes": ["fill", "timeout"], "callback_thread": "main",
             "impression_missing": ["revenue", "placement"], "auto_close": 2, "ad_network": "unity",
             "revenue_interstitial": 0.02, "adaptive_banner_height": 40}})",
        "sandbox.json"));
    StandInSettings s = StandInSettings::Current();
    // "fill" sets the rate for the formats that have none of their own, so interstitial and
    // rewarded get 0 while "fill_banner" gives the banner 0.5.
    EXPECT_EQ(s.Of(StandInFormat::Interstitial).fill, 0);
    EXPECT_EQ(s.Of(StandInFormat::Rewarded).fill, 0);
    EXPECT_EQ(s.Of(StandInFormat::Banner).fill, 0.5);
    EXPECT_EQ(s.loadLatency, 1.5);
    EXPECT_EQ(s.Of(StandInFormat::Rewarded).outcomes, (std::vector<LoadOutcome>{LoadOutcome::Fill, LoadOutcome::Timeout}));
    EXPECT_EQ(s.callbackThread, CallbackThread::Main);
    EXPECT_EQ(s.impressionMissing, (std::vector<std::string>{"revenue", "placement"}));
    EXPECT_EQ(s.autoClose, 2);
    EXPECT_EQ(s.adNetwork, "unity");
    EXPECT_EQ(s.Of(StandInFormat::Interstitial).revenue, 0.02);
    EXPECT_EQ(s.adaptiveBannerHeight, 40);
    EXPECT_TRUE(errors.empty());

    // Two faulty members and a good one. The good one has to apply in spite of its neighbours.
    StandInBackend::Get().UseSandbox(platform::standin::Sandbox::FromText(
        R"({"levelplay": {"fill": 1.5, "interstitial_outcomes": ["fill", "sometimes"], "load_latency": 2}})",
        "sandbox.json"));
    s = StandInSettings::Current();
    // Fatal on purpose, since the checks below index both entries.
    ASSERT_EQ(errors.size(), 2u);
    EXPECT_NE(errors[0].find("levelplay.fill must be a number from 0 to 1, not 1.5; using 1"), std::string::npos)
        << errors[0];
    EXPECT_NE(errors[1].find("levelplay.interstitial_outcomes must be a list of \"fill\", \"no_fill\""),
              std::string::npos)
        << errors[1];
    // The default of 1, not the 0 of the previous document: a new sandbox replaces the old one
    // instead of adding to it.
    EXPECT_EQ(s.Of(StandInFormat::Interstitial).fill, 1);
    // One unknown word rejects the whole list. The valid "fill" before it is not kept.
    EXPECT_TRUE(s.Of(StandInFormat::Interstitial).outcomes.empty());
    EXPECT_EQ(s.loadLatency, 2);
}

}  // namespace
}  // namespace level_play_stand_in_test
