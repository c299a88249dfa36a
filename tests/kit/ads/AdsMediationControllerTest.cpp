/*
 * Drives the mediation controller through scripted adapters on a stepped clock and checks what it
 * asks of the networks, when it asks, and what callers hear back. The first tests exercise the
 * bare singleton and the delay table, and the later ones share a fixture holding one running
 * controller. The fixture puts adapter calls and recorded callbacks into one list, so a test can
 * compare their order and their frames. A test usually requests a load or show, raises adapter
 * events by hand, steps time, then reads that list, the trace lines or the controller's state.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/GameObject.h"
#include "engine/Scene.h"
#include "engine/Time.h"
#include "engine/Trace.h"
#include "kit/ads/AdsTestRig.h"
#include "kit/common/KitClock.h"

namespace ads_mediation_controller_test {
namespace {

using QuorvaneFoundation::Ads::AdsMediationController;
using QuorvaneFoundation::Common::KitClock;
using testrig::AdsRig;
using testrig::ScriptedAdapters;

// Adapters and scene are set up before the first Instance() call because that call creates the
// controller and binds it to the scripted pair. Init is already recorded although no frame has
// been stepped, so the adapters are started during creation.
TEST(AdsMediationControllerInstance, IsMadeOnceOnItsOwnObjectWithBothAdaptersStarted) {
    engine::Scene scene;
    ScriptedAdapters adapters;
    ASSERT_FALSE(AdsMediationController::HasInstance());
    AdsMediationController* first = AdsMediationController::Instance();
    ASSERT_NE(first, nullptr);
    for (int read = 0; read < 3; ++read) EXPECT_EQ(AdsMediationController::Instance(), first);
    // Comparing pointers would not reveal a spare object left behind by a repeated read, so the
    // scene's objects are counted by name as well.
    int named = 0;
    scene.ForEachObject([&](engine::GameObject& o) { named += o.name() == "AdsMediationController" ? 1 : 0; });
    EXPECT_EQ(named, 1);
    EXPECT_EQ(&first->primaryAdapter(), adapters.levelPlay);
    EXPECT_EQ(&first->admobAdapter(), adapters.admob);
    EXPECT_EQ(adapters.levelPlay->Calls(), (std::vector<std::string>{"Init"}));
    EXPECT_EQ(adapters.admob->Calls(), (std::vector<std::string>{"Init"}));
    EXPECT_EQ(first->LoadedAoaNetwork(), "none");
    EXPECT_EQ(first->LoadedInterstitialNetwork(), "none");
}

// The inner block destroys the scene before the check. The instance has to go with it, since the
// test above begins by asserting that none exists.
TEST(AdsMediationControllerInstance, IsForgottenWithItsScene) {
    {
        engine::Scene scene;
        AdsMediationController::Instance();
    }
    EXPECT_FALSE(AdsMediationController::HasInstance());
}

TEST(AdsMediationControllerRetry, DelayDoublesFromTwoUpToThirtyTwoSeconds) {
    // The index is the attempt number. Attempt 3 gives 8 and attempt 5 gives 32; attempt 6 would
    // double to 64 but stays at 32.
    const int expected[] = {1, 2, 4, 8, 16, 32, 32, 32, 32};
    for (int attempt = 0; attempt < 9; ++attempt)
        EXPECT_EQ(AdsMediationController::GetRetryDelayForCurrentAttempt(attempt), expected[attempt]) << attempt;
    // Out-of-range attempts are clamped at both ends: a negative one gets the delay of attempt 0,
    // and a huge one gets the cap instead of overflowing the doubling.
    EXPECT_EQ(AdsMediationController::GetRetryDelayForCurrentAttempt(-3), 1);
    EXPECT_EQ(AdsMediationController::GetRetryDelayForCurrentAttempt(1000), 32);
}

// The real controller on the fixed clock (kit time follows the frames), with
// its `ad` trace lines and the frame and time of every adapter call.
class Controller : public ::testing::Test {
protected:
    // The frame number tells "same frame" from "next frame" exactly, while comparing times needs a
    // tolerance.
    struct Call {
        std::string name;
        std::int64_t frame;
        double time;
    };

    Controller() {
        KitClock::UseFixedEpoch();
        for (auto* adapter : {rig.levelPlay, rig.admob}) {
            // The call is recorded before `answer` runs. An answer given inside the call can make
            // the controller call an adapter again, and those nested calls then land after the one
            // that caused them.
            adapter->onCall = [this, adapter](const std::string& call) {
                // The two adapters share method names, so AdMob's calls carry a prefix in the
                // list: "LoadAoa" is the primary network's and "admob:LoadAoa" is AdMob's.
                // `answer` gets the name without the prefix and tells the adapters apart by
                // pointer.
                calls.push_back({(adapter == rig.admob ? "admob:" : "") + call, engine::Time::frameCount(),
                                 engine::Time::unscaledTime()});
                if (answer) answer(adapter, call);
            };
        }
        Frames(1);  // the controller starts
    }

    void Frames(int n) {
        for (int i = 0; i < n; ++i) rig.firebase.scene().Step(1.0 / 60);
    }
    void RunFor(double seconds) { rig.firebase.RunFor(seconds); }
    static double Now() { return engine::Time::unscaledTime(); }

    // Matches the whole recorded name, including the prefix and any placement, as in
    // "ShowInterstitial:replay". The result is a copy, so it stays valid when `calls` grows or is
    // cleared.
    std::vector<Call> CallsOf(const std::string& name) const {
        std::vector<Call> found;
        for (const auto& c : calls)
            if (c.name == name) found.push_back(c);
        return found;
    }
    std::vector<engine::Trace::Json> Lines(std::string_view format, std::string_view action) const {
        std::vector<engine::Trace::Json> found;
        for (const auto& l : adLines)
            if (l["format"] == format && l["action"] == action) found.push_back(l);
        return found;
    }
    // Writes to `calls` as well as `finished`, so a test can see whether the callback came before
    // or after a reload. It also reads the last-shown stamp inside the callback, which shows
    // whether the controller had set it by then.
    AdsMediationController::FinishedCallback RecordFinished() {
        return AdsMediationController::FinishedCallback::FromLambda(this, [this](bool success) {
            finished.push_back(success);
            calls.push_back({success ? "finished:true" : "finished:false", engine::Time::frameCount(), Now()});
            lastShownSeenByCallback = AdsMediationController::LastFullscreenAdsShown();
        });
    }
    // Stands in for the failure callback of a rewarded show and for the single callback of an
    // app-open show, so `showFailed` counts both kinds.
    AdsMediationController::Callback RecordFailed() {
        return AdsMediationController::Callback::FromLambda(this, [this] {
            ++showFailed;
            calls.push_back({"failed", engine::Time::frameCount(), Now()});
        });
    }

    AdsRig rig;
    std::vector<Call> calls;
    // Answers an adapter call at once, as a network that answers inside the call.
    std::function<void(testrig::ScriptedAdsMediation*, const std::string&)> answer;
    std::vector<engine::Trace::Json> adLines;
    // Declared after `adLines`, so it is destroyed first, while the vector its lambda appends to
    // still exists.
    engine::ScopedConnection sink = engine::Trace::Connect([this](const engine::Trace::Json& line) {
        if (line["type"] == "ad") adLines.push_back(line);
    });
    std::vector<bool> finished;
    int showFailed = 0;
    // Starts at a value that is neither the "nothing shown" zero nor a clock reading, so a
    // callback that never ran cannot pass the comparison.
    std::int64_t lastShownSeenByCallback = -1;
};

// With no show yet the stamp is 0, so the elapsed time is the whole Unix time in milliseconds and
// reads as a very long gap.
TEST_F(Controller, NothingShownYetCountsFromTheEpoch) {
    EXPECT_EQ(AdsMediationController::LastFullscreenAdsShown(), 0);
    EXPECT_EQ(AdsMediationController::MilisecondsFromLastFullscreenAdsShown(), KitClock::UnixMilliseconds());
}

// Back-off and watchdog -----------------------------------------------------------

TEST_F(Controller, FailedLoadsWaitLongerEachTimeAndASuccessStartsOver) {
    bool fill = false;
    // Fails or fills each load inside the call itself, so the gaps between loads are the back-off
    // waits alone. `fill` is captured by reference and can be flipped halfway through the test.
    answer = [&](testrig::ScriptedAdsMediation* adapter, const std::string& call) {
        if (call != "LoadInterstitial") return;
        if (fill)
            adapter->InterstitialLoaded("vungle");
        else
            adapter->InterstitialLoadFailed();
    };
    rig.ads->LoadInterstitial();
    RunFor(125);  // loads at 0, 2, 6, 14, 30, 62, 94; the next is due at 126
    auto loads = CallsOf("LoadInterstitial");
    ASSERT_EQ(loads.size(), 7u);
    const double gaps[] = {2, 4, 8, 16, 32, 32};
    for (std::size_t i = 0; i < 6; ++i) EXPECT_NEAR(loads[i + 1].time - loads[i].time, gaps[i], 0.05) << i;
    auto retries = Lines("interstitial", "retry");
    ASSERT_EQ(retries.size(), 7u);
    // The attempt is counted before the delay is looked up: the first failure is attempt 1 and
    // waits 2 s, and the seventh is attempt 7 and waits the capped 32 s.
    EXPECT_EQ(retries.back()["delay"], 32);
    EXPECT_EQ(retries.back()["attempt"], 7);
    // The ticks at 45 s and 90 s come 15 s and 28 s after the latest load starts, at 30 s and 62
    // s, so the watchdog's 60 s are not reached.
    EXPECT_TRUE(Lines("interstitial", "watchdog_load").empty());

    fill = true;
    // Crosses 126 s, when the pending retry is due, and that load now fills.
    RunFor(2);
    EXPECT_TRUE(rig.ads->IsInterstitialAvailable());
    EXPECT_EQ(rig.ads->LoadedInterstitialNetwork(), "vungle");
    fill = false;
    rig.levelPlay->interstitial = false;
    rig.ads->LoadInterstitial();
    EXPECT_EQ(Lines("interstitial", "retry").back()["delay"], 2) << "a success resets the wait";
    EXPECT_EQ(Lines("interstitial", "retry").back()["attempt"], 1);
}

// 600 s spans thirteen watchdog ticks. With no load ever requested there is nothing to restart, so
// the first load is left to the caller.
TEST_F(Controller, WatchdogStartsNoFirstLoad) {
    RunFor(600);
    EXPECT_TRUE(CallsOf("LoadInterstitial").empty());
    EXPECT_TRUE(CallsOf("LoadRewardedAds").empty());
    EXPECT_TRUE(Lines("interstitial", "watchdog_load").empty());
}

TEST_F(Controller, WatchdogReloadsAFailedLoadSixtySecondsAfterItsStartAtItsNextTick) {
    // Ticks come 45 and 90 s after the start. A load begun at 29.5 s whose
    // failure arrives at 89 s waits 2 s for its retry; the tick at 90 s finds
    // nothing loaded or loading 60 s after that start and reloads first.
    RunFor(29.5);
    rig.ads->LoadInterstitial();
    rig.ads->LoadRewardedAds();
    // Subtracting Now() turns an absolute time into a duration. The failure comes 59.5 s after the
    // load began, just before the 60 s no-answer limit would have ended the load by itself.
    RunFor(89 - Now());
    rig.levelPlay->InterstitialLoadFailed();
    rig.levelPlay->RewardedLoadFailed();
    RunFor(90.5 - Now());
    EXPECT_EQ(Lines("interstitial", "watchdog_load").size(), 1u);
    EXPECT_EQ(Lines("rewarded", "watchdog_load").size(), 1u);
    ASSERT_EQ(CallsOf("LoadInterstitial").size(), 2u);
    EXPECT_NEAR(CallsOf("LoadInterstitial")[1].time, 90, 0.1);
    // Passes 91 s, when the retry set at 89 s falls due. The watchdog's reload at 90 s did not
    // cancel that wait.
    RunFor(1);
    EXPECT_EQ(CallsOf("LoadInterstitial").size(), 3u) << "the back-off's own retry follows";
}

// The first 50 s contain the 45 s tick and the next 45 s contain the one at 90 s. By then nothing
// is available and the load began 90 s earlier, so the tick reloads.
TEST_F(Controller, WatchdogReloadsAnAdvertThatWentAwayUnannounced) {
    rig.ads->LoadInterstitial();
    rig.levelPlay->InterstitialLoaded("unityads");
    RunFor(50);
    rig.levelPlay->interstitial = false;  // expired without an event
    EXPECT_EQ(CallsOf("LoadInterstitial").size(), 1u) << "45 s tick: still available";
    RunFor(45);
    EXPECT_EQ(CallsOf("LoadInterstitial").size(), 2u);
}

TEST_F(Controller, ALoadWithNoAnswerFor60SecondsCountsAsFailed) {
    rig.ads->LoadInterstitial();
    double started = Now();
    RunFor(59);
    EXPECT_TRUE(Lines("interstitial", "load_failed").empty());
    EXPECT_TRUE(Lines("interstitial", "watchdog_load").empty()) << "the 45 s tick skips a load in flight";
    RunFor(2);
    ASSERT_EQ(Lines("interstitial", "load_failed").size(), 1u);
    EXPECT_EQ(rig.firebase.CountLogs(engine::LogLevel::Warning, "interstitial load had no answer after 60 s"), 1);
    RunFor(2.5);
    auto loads = CallsOf("LoadInterstitial");
    ASSERT_EQ(loads.size(), 2u);
    // 60 s without an answer plus the first 2 s back-off puts the second load 62 s after the
    // first.
    EXPECT_NEAR(loads[1].time - started, 62, 0.1);
    // The event does not say which load it belongs to, so the controller credits it to whichever
    // load is in flight. Once that load has ended, the next failure has nothing to attach to.
    rig.levelPlay->InterstitialLoadFailed();  // the lost answer arrives at last
    EXPECT_EQ(Lines("interstitial", "load_failed").size(), 2u) << "it answers the load now in flight";
    rig.levelPlay->InterstitialLoadFailed();
    EXPECT_EQ(Lines("interstitial", "load_failed").size(), 2u) << "an answer with no load in flight is ignored";
}

// Interstitials -----------------------------------------------------------------------

TEST_F(Controller, InterstitialStampsTheEndBeforeTheCallbackAndReloadsRightAfter) {
    // No advert is loaded here. The request is still passed to the adapter, and its display
    // failure is what gives the caller `false`.
    rig.ads->ShowInterstitial("replay", RecordFinished());
    EXPECT_FALSE(AdsMediationController::IsFullscreenAdsShowing()) << "nothing loaded: not showing";
    ASSERT_EQ(CallsOf("ShowInterstitial:replay").size(), 1u) << "the request still goes on";
    rig.levelPlay->InterstitialDisplayFailed();
    EXPECT_EQ(finished, (std::vector<bool>{false}));

    rig.levelPlay->InterstitialLoaded("unityads");
    calls.clear();
    rig.ads->ShowInterstitial("replay", RecordFinished());
    EXPECT_TRUE(AdsMediationController::IsFullscreenAdsShowing());
    RunFor(3);
    rig.levelPlay->InterstitialClosed();
    EXPECT_FALSE(AdsMediationController::IsFullscreenAdsShowing());
    EXPECT_EQ(finished, (std::vector<bool>{false, true}));
    // Exact equality holds because no frame is stepped between the close and this read. It shows
    // the stamp was already written when the callback ran.
    EXPECT_EQ(lastShownSeenByCallback, KitClock::UnixMilliseconds());
    // The cleared list now holds the show request, then the callback, then the reload, so the
    // caller hears before the next load starts.
    ASSERT_EQ(calls.size(), 3u);
    EXPECT_EQ(calls[1].name, "finished:true");
    EXPECT_EQ(calls[2].name, "LoadInterstitial");
}

// Rewarded videos -------------------------------------------------------------------

struct RewardCase {
    const char* name;
    int rewardFrame;  // frames after the close (negative: before); 99: none
    bool expected;
};
// GoogleTest finds this overload through the type's namespace and prints the case name in place of
// the struct's raw bytes.
void PrintTo(const RewardCase& c, std::ostream* os) { *os << c.name; }

// Controller already derives from testing::Test, so the parameter comes from WithParamInterface;
// TestWithParam would bring in a second Test base.
class RewardTiming : public Controller, public ::testing::WithParamInterface<RewardCase> {};

// The reload happens during the close, but the completion waits one frame. A reward reported
// before the close makes it `true`; one reported at frame 2 comes after the completion and changes
// nothing.
TEST_P(RewardTiming, CompletionOneFrameAfterTheCloseCarriesTheRewardOfThisShow) {
    rig.levelPlay->RewardedLoaded("unityads");
    rig.ads->ShowRewardedAds("sort", RecordFailed(), RecordFinished());
    EXPECT_TRUE(AdsMediationController::IsFullscreenAdsShowing());
    const int rewardFrame = GetParam().rewardFrame;
    if (rewardFrame < 0) {
        rig.levelPlay->RewardedSuccess();
        Frames(-rewardFrame);
    }
    calls.clear();
    rig.levelPlay->RewardedClosed();
    std::int64_t closeFrame = engine::Time::frameCount();
    EXPECT_FALSE(AdsMediationController::IsFullscreenAdsShowing());
    // Runs past the completion at frame 1, so a second completion caused by the late reward would
    // show up in `finished`. The value 99 never matches a frame here, which gives the case without
    // a reward.
    for (int frame = 1; frame <= 3; ++frame) {
        Frames(1);
        if (frame == rewardFrame) rig.levelPlay->RewardedSuccess();
    }
    EXPECT_EQ(finished, (std::vector<bool>{GetParam().expected}));
    EXPECT_EQ(showFailed, 0);
    ASSERT_EQ(calls.size(), 2u);
    EXPECT_EQ(calls[0].name, "LoadRewardedAds");
    EXPECT_EQ(calls[0].frame, closeFrame) << "the reload starts in the close's frame";
    EXPECT_EQ(calls[1].frame, closeFrame + 1) << "the completion a frame later";
}

INSTANTIATE_TEST_SUITE_P(AdsMediationController, RewardTiming,
                         ::testing::Values(RewardCase{"RewardBeforeClose", -1, true},
                                           RewardCase{"NoReward", 99, false},
                                           RewardCase{"RewardTwoFramesLate", 2, false}),
                         [](const auto& paramInfo) { return std::string(paramInfo.param.name); });

TEST_F(Controller, RewardedDisplayFailureCallsTheFailureCallbackOnlyAndReloads) {
    rig.levelPlay->RewardedLoaded("unityads");
    rig.ads->ShowRewardedAds("sort", RecordFailed(), RecordFinished());
    calls.clear();
    rig.levelPlay->RewardedDisplayFailed();
    // A completion would arrive a frame late, so some frames must pass before an empty `finished`
    // means anything.
    RunFor(0.1);
    EXPECT_EQ(showFailed, 1);
    EXPECT_TRUE(finished.empty());
    EXPECT_FALSE(AdsMediationController::IsFullscreenAdsShowing());
    ASSERT_EQ(calls.size(), 2u);
    EXPECT_EQ(calls[0].name, "failed");
    EXPECT_EQ(calls[1].name, "LoadRewardedAds");
}

// The second load arrives with no show in between. It raises the event again, and its network
// replaces the first one's name.
TEST_F(Controller, RewardedReadyIsRaisedOnEachLoad) {
    std::vector<bool> ready;
    rig.ads->OnRewarededReady().Add(
        engine::Delegate<void(bool)>::FromLambda(&ready, [r = &ready](bool value) { r->push_back(value); }));
    rig.levelPlay->RewardedLoaded("unityads");
    rig.levelPlay->RewardedLoaded("applovin");
    EXPECT_EQ(ready, (std::vector<bool>{true, true}));
    EXPECT_EQ(rig.ads->LoadedRewardedNetwork(), "applovin");
}

// Bad networks --------------------------------------------------------------------------

TEST_F(Controller, ASecondOutcomeOfOneShowIsIgnoredWithOneWarning) {
    rig.levelPlay->InterstitialLoaded("unityads");
    rig.ads->ShowInterstitial("replay", RecordFinished());
    rig.levelPlay->InterstitialClosed();
    rig.levelPlay->InterstitialClosed();
    rig.levelPlay->InterstitialDisplayFailed();
    EXPECT_EQ(finished, (std::vector<bool>{true}));
    EXPECT_EQ(CallsOf("LoadInterstitial").size(), 1u);
    // The extra close and the display failure give one warning each. The first close was the
    // show's real outcome, and the single reload belongs to it.
    EXPECT_EQ(rig.firebase.CountLogs(engine::LogLevel::Warning, "with no show waiting for it"), 2);

    rig.levelPlay->RewardedLoaded("unityads");
    rig.ads->ShowRewardedAds("sort", RecordFailed(), RecordFinished());
    rig.levelPlay->RewardedDisplayFailed();
    // The display failure has already ended this show, so the reward and close that follow find
    // none waiting and cannot add a completion.
    rig.levelPlay->RewardedSuccess();
    rig.levelPlay->RewardedClosed();
    RunFor(0.1);
    EXPECT_EQ(showFailed, 1);
    EXPECT_EQ(finished, (std::vector<bool>{true})) << "no completion, so no reward, after the failure";
}

TEST_F(Controller, AShowThatNeverAnswersEndsOnceAndGrantsNoReward) {
    rig.levelPlay->RewardedLoaded("unityads");
    rig.ads->ShowRewardedAds("sort", RecordFailed(), RecordFinished());
    // Stops one second short of the limit; the 2 s step below then crosses it. Using the
    // controller's constant keeps the test right if the limit changes.
    RunFor(AdsMediationController::kShowAnswerTimeoutSeconds - 1);
    EXPECT_EQ(showFailed, 0);
    EXPECT_TRUE(AdsMediationController::IsFullscreenAdsShowing());
    RunFor(2);
    EXPECT_EQ(showFailed, 1);
    EXPECT_FALSE(AdsMediationController::IsFullscreenAdsShowing());
    rig.levelPlay->RewardedSuccess();
    rig.levelPlay->RewardedClosed();  // far too late
    RunFor(0.1);
    EXPECT_TRUE(finished.empty());
    EXPECT_EQ(showFailed, 1);

    // A reward that was reported is kept when the close never comes.
    rig.levelPlay->RewardedLoaded("unityads");
    rig.ads->ShowRewardedAds("sort", RecordFailed(), RecordFinished());
    rig.levelPlay->RewardedSuccess();
    RunFor(AdsMediationController::kShowAnswerTimeoutSeconds + 1);
    // The timeout's result depends on the reward: without one the failure callback runs, with one
    // the completion runs with `true`.
    EXPECT_EQ(finished, (std::vector<bool>{true}));
}

// A network that lost a close: the player can press a button again, and the next
// request ends the show still waiting, so its caller hears once and keeps a
// reward it earned, instead of the new request taking its callbacks.
TEST_F(Controller, AShowAskedWhileAnotherWaitsEndsThatOneFirst) {
    struct Case {
        const char* waiting;  // the show whose close was lost
        bool rewardEarned;
        std::vector<bool> finished;  // what its caller heard
        int failed;
    };
    // The cases differ in how the waiting caller is told: an interstitial completes with `false`,
    // a rewarded show completes with `true` if its reward came and otherwise fails, and an
    // app-open show runs its one callback.
    for (const Case& c : {Case{"interstitial", false, {false}, 0}, Case{"rewarded", true, {true}, 0},
                          Case{"rewarded", false, {}, 1}, Case{"app_open", false, {}, 1}}) {
        SCOPED_TRACE(std::string(c.waiting) + (c.rewardEarned ? " with a reward" : ""));
        // The cases run one after another on the same controller and fixture, so the records are
        // reset here and each case closes its second show before the next begins.
        finished.clear();
        showFailed = 0;
        rig.levelPlay->InterstitialLoaded("unityads");
        rig.levelPlay->RewardedLoaded("unityads");
        rig.admob->AoaLoaded();
        const std::string waiting = c.waiting;
        if (waiting == "interstitial") rig.ads->ShowInterstitial("replay", RecordFinished());
        if (waiting == "rewarded") rig.ads->ShowRewardedAds("sort", RecordFailed(), RecordFinished());
        if (waiting == "app_open") rig.ads->ShowAoa("resume", RecordFailed());
        if (c.rewardEarned) rig.levelPlay->RewardedSuccess();
        RunFor(1);  // the close never comes

        int nextHeard = 0;
        rig.levelPlay->RewardedLoaded("unityads");
        // Both callbacks raise the same counter, so a final value of 1 means the new caller heard
        // exactly one of them.
        rig.ads->ShowRewardedAds("continue", AdsMediationController::Callback::FromLambda(this, [&] { ++nextHeard; }),
                                 AdsMediationController::FinishedCallback::FromLambda(this, [&](bool) { ++nextHeard; }));
        EXPECT_EQ(finished, c.finished);
        EXPECT_EQ(showFailed, c.failed);
        EXPECT_TRUE(AdsMediationController::IsFullscreenAdsShowing()) << "the new show is on";
        rig.levelPlay->RewardedClosed();
        RunFor(0.1);
        EXPECT_EQ(nextHeard, 1);
        EXPECT_EQ(finished, c.finished) << "the first caller heard once only";
        EXPECT_EQ(showFailed, c.failed);
    }
    // One warning for each of the four cases; closing the second show normally adds none.
    EXPECT_EQ(rig.firebase.CountLogs(engine::LogLevel::Warning, "had no outcome yet; that one is ended first"), 4);
}

// App-open adverts ------------------------------------------------------------------

TEST_F(Controller, AppOpenWithAdmobSwitchedOffNeverLoadsAtAdmob) {
    QuorvaneFoundation::Firebase::FirebaseManager::Instance().InitializeFirebaseRemoteConfig(
        {{"qvn_admob_aoa_enabled", false}});
    rig.ads->InitAoa();
    // Long enough to outlast the wait of up to three seconds for remote config, so a missing AdMob
    // load is not merely a late one.
    RunFor(10);
    EXPECT_FALSE(CallsOf("LoadAoa").empty()) << "the primary network is asked";
    EXPECT_TRUE(CallsOf("admob:LoadAoa").empty());
    rig.admob->AoaLoadFailed();  // ignored while switched off
    EXPECT_FALSE(rig.ads->LastAoaLoadFailed());
    EXPECT_FALSE(rig.ads->IsAoaAvailable());
}

// Its constructor runs after Controller's, so AdMob app-open adverts are switched on after the
// controller's first frame but before a test body calls InitAoa().
class AppOpenWithAdmob : public Controller {
protected:
    AppOpenWithAdmob() {
        QuorvaneFoundation::Firebase::FirebaseManager::Instance().InitializeFirebaseRemoteConfig(
            {{"qvn_admob_aoa_enabled", true}});
    }
};

TEST_F(AppOpenWithAdmob, WaitsUpToThreeSecondsForRemoteConfigBeforeLoading) {
    rig.ads->InitAoa();
    RunFor(10);
    ASSERT_EQ(CallsOf("admob:InitAoa").size(), 1u);
    ASSERT_EQ(CallsOf("admob:LoadAoa").size(), 1u);
    double waited = CallsOf("admob:LoadAoa")[0].time - CallsOf("admob:InitAoa")[0].time;
    EXPECT_GT(waited, 3.0);
    // Allows a frame and a half beyond the wait. At 1/60 s a frame, loading one frame past 3 s
    // (3.017) passes and two frames past (3.033) fails.
    EXPECT_LT(waited, 3.0 + 1.5 / 60);
    EXPECT_EQ(CallsOf("LoadAoa").size(), 1u) << "the primary network is asked in the same pass";
}

TEST_F(AppOpenWithAdmob, LoadsInTheSameFrameWhenRemoteConfigIsAlreadyFetched) {
    rig.StartServices();
    auto& manager = QuorvaneFoundation::Firebase::FirebaseManager::Instance();
    // Remote config must be fetched before InitAoa(), otherwise the three-second wait would apply
    // and the two frames compared below would differ.
    ASSERT_TRUE(rig.firebase.RunUntil([&] { return manager.IsRemoteConfigFetched(); }));
    rig.ads->InitAoa();
    RunFor(5);
    ASSERT_EQ(CallsOf("admob:LoadAoa").size(), 1u);
    EXPECT_EQ(CallsOf("admob:LoadAoa")[0].frame, CallsOf("admob:InitAoa")[0].frame);
}

TEST_F(AppOpenWithAdmob, AFailureIsRememberedForTheRunAndACloseReloads) {
    rig.ads->InitAoa();
    RunFor(6);
    rig.admob->AoaLoadFailed();
    EXPECT_TRUE(rig.ads->LastAoaLoadFailed());
    EXPECT_EQ(Lines("app_open", "retry").back()["delay"], 2);
    RunFor(2.1);
    ASSERT_EQ(CallsOf("admob:LoadAoa").size(), 2u);
    rig.admob->AoaLoaded();
    EXPECT_TRUE(rig.ads->LastAoaLoadFailed()) << "never cleared";
    EXPECT_TRUE(rig.ads->IsAoaAvailable());
    EXPECT_EQ(rig.ads->LoadedAoaNetwork(), "admob");

    int closed = 0;
    rig.ads->ShowAoa("loading", AdsMediationController::Callback::FromLambda(&closed, [&] {
                         ++closed;
                         calls.push_back({"closed", engine::Time::frameCount(), Now()});
                     }));
    EXPECT_FALSE(AdsMediationController::IsFullscreenAdsShowing()) << "app-open adverts are not full-screen shows";
    ASSERT_EQ(CallsOf("admob:ShowAoa:loading").size(), 1u);
    calls.clear();
    rig.admob->AoaClosed();
    EXPECT_EQ(closed, 1);
    ASSERT_GE(calls.size(), 3u);
    EXPECT_EQ(calls[0].name, "closed");
    EXPECT_EQ(calls[1].name, "LoadAoa");
    EXPECT_EQ(calls[2].name, "admob:LoadAoa") << "the shown advert is gone: AdMob is asked again at once";
    // Closing an app-open advert leaves the full-screen stamp untouched, so it does not restart
    // the time counted since the last full-screen show.
    EXPECT_EQ(AdsMediationController::LastFullscreenAdsShown(), 0);
}

TEST_F(AppOpenWithAdmob, BothNetworksFailingKeepOneRetryWait) {
    // The name reaches `answer` without its prefix, so this one test fails the loads of both
    // networks.
    answer = [](testrig::ScriptedAdsMediation* adapter, const std::string& call) {
        if (call == "LoadAoa") adapter->AoaLoadFailed();
    };
    rig.ads->InitAoa();
    RunFor(300);
    // Loads at 5 s, then after 2, 8 and from then on 32 s: one wait per round.
    EXPECT_LE(CallsOf("LoadAoa").size(), 13u);
    EXPECT_GE(CallsOf("LoadAoa").size(), 10u);
    EXPECT_EQ(CallsOf("LoadAoa").size(), CallsOf("admob:LoadAoa").size());
}

// Unlike an interstitial, an app-open request with nothing loaded is dropped before it reaches an
// adapter. Running past the show timeout proves no show was left waiting, since that would have
// run the callback.
TEST_F(Controller, AppOpenWithNothingLoadedDoesNothing) {
    int closed = 0;
    rig.ads->ShowAoa("loading", AdsMediationController::Callback::FromLambda(&closed, [&] { ++closed; }));
    RunFor(AdsMediationController::kShowAnswerTimeoutSeconds + 1);
    EXPECT_EQ(closed, 0);
    EXPECT_TRUE(CallsOf("ShowAoa:loading").empty());
    EXPECT_TRUE(CallsOf("admob:ShowAoa:loading").empty());
}

}  // namespace
}  // namespace ads_mediation_controller_test
