// Networks that answer from a thread of their own while the main loop runs:
// the controller's work must all happen on the main thread, and every show
// must reach its caller exactly once, also when a network answers twice.
// Part of the thread-sanitizer run.

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <thread>
#include <vector>

#include "engine/Trace.h"
#include "kit/ads/AdsTestRig.h"

namespace ads_mediation_thread_test {
namespace {

using QuorvaneFoundation::Ads::AdsMediationController;
using testrig::AdsRig;
using testrig::ScriptedAdsMediation;

enum class Show { Interstitial, Rewarded, RewardedInterstitial, AppOpen };

TEST(AdsMediationThreads, EveryAnswerFromANetworkThreadIsHandledOnTheMainThreadOnce) {
    AdsRig rig;
    rig.StartServices();
    const std::thread::id mainId = std::this_thread::get_id();
    std::atomic<int> offMainLines{0};
    int adLines = 0;
    engine::ScopedConnection sink = engine::Trace::Connect([&](const engine::Trace::Json& line) {
        if (line["type"] != "ad") return;
        ++adLines;  // counted on the main thread only, or the sanitizer says otherwise
        if (std::this_thread::get_id() != mainId) ++offMainLines;
    });

    constexpr int kRounds = 24;
    // What a round's outcome was, written by callbacks on the main thread.
    struct Outcome {
        int calls = 0;
        bool success = false;
        bool onMain = true;
    };
    std::vector<Outcome> outcomes(kRounds);

    // The network thread answers round r once the main thread has asked.
    std::atomic<int> asked{-1};
    std::atomic<bool> stop{false};
    // A failed assertion ends the test early: the network thread is let go.
    struct Release {
        std::atomic<bool>& stop;
        std::thread& thread;
        ~Release() {
            stop.store(true);
            if (thread.joinable()) thread.join();
        }
    };
    ScriptedAdsMediation& levelPlay = *rig.levelPlay;
    ScriptedAdsMediation& admob = *rig.admob;
    std::thread network([&] {
        for (int round = 0; round < kRounds; ++round) {
            while (asked.load() < round && !stop.load()) std::this_thread::yield();
            if (stop.load()) return;
            // Load answers of every kind, then the outcome of this round's show.
            levelPlay.InterstitialLoadFailed();
            levelPlay.RewardedLoadFailed();
            levelPlay.BannerLoaded();
            levelPlay.BannerLoadFailed();
            admob.BannerLoaded();
            admob.BannerLoadFailed();
            admob.MrecLoaded();
            admob.RewardedInterstitialLoadFailed();
            admob.RewardedInterstitialLoaded();
            admob.AoaLoadFailed();
            levelPlay.AoaLoadFailed();
            const bool twice = round % 3 == 0;  // a network that answers twice
            for (int answer = 0; answer < (twice ? 2 : 1); ++answer) {
                switch (static_cast<Show>(round % 4)) {
                    case Show::Interstitial:
                        if (round % 8 == 0) levelPlay.InterstitialDisplayFailed();
                        else levelPlay.InterstitialClosed();
                        break;
                    case Show::Rewarded:
                        levelPlay.RewardedSuccess();
                        levelPlay.RewardedClosed();
                        break;
                    case Show::RewardedInterstitial:
                        admob.RewardedInterstitialSuccess();
                        admob.RewardedInterstitialClosed();
                        break;
                    case Show::AppOpen: admob.AoaClosed(); break;
                }
            }
            levelPlay.InterstitialLoaded("unityads");
            levelPlay.RewardedLoaded("unityads");
            admob.AoaLoaded();
        }
    });
    Release release{stop, network};

    AdsMediationController& ads = *rig.ads;
    ads.InitInterstitial();
    ads.InitRewardedAds();
    ads.InitAoa();
    for (int round = 0; round < kRounds; ++round) {
        Outcome* outcome = &outcomes[round];
        auto finished = AdsMediationController::FinishedCallback::FromLambda(outcome, [outcome, mainId](bool ok) {
            ++outcome->calls;
            outcome->success = ok;
            outcome->onMain = outcome->onMain && std::this_thread::get_id() == mainId;
        });
        auto ended = AdsMediationController::Callback::FromLambda(outcome, [outcome, mainId] {
            ++outcome->calls;
            outcome->onMain = outcome->onMain && std::this_thread::get_id() == mainId;
        });
        // The shows may find nothing loaded yet: the request goes on anyway,
        // and the scripted networks answer it all the same.
        switch (static_cast<Show>(round % 4)) {
            case Show::Interstitial: ads.ShowInterstitial("replay", finished); break;
            case Show::Rewarded: ads.ShowRewardedAds("sort", ended, finished); break;
            case Show::RewardedInterstitial: ads.ShowRewardedInterstitial("bonus", ended, finished); break;
            case Show::AppOpen:
                rig.admob->aoa = true;  // so the show reaches AdMob
                ads.ShowAoa("loading", ended);
                break;
        }
        asked.store(round);
        // The main loop runs on while the network answers, on short frames:
        // however long the network thread is kept waiting by the machine, no
        // advert wait (retries, the show's own time-out) comes due meanwhile.
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(30);
        while (outcome->calls == 0 && std::chrono::steady_clock::now() < deadline) rig.firebase.scene().Step(1e-4);
        ASSERT_EQ(outcome->calls, 1) << "round " << round << " never heard back";
    }
    network.join();
    for (int frame = 0; frame < 30; ++frame) rig.firebase.scene().Step(1e-4);  // the last answers drain

    for (int round = 0; round < kRounds; ++round) {
        SCOPED_TRACE(::testing::Message() << "round " << round);
        EXPECT_EQ(outcomes[round].calls, 1);
        EXPECT_TRUE(outcomes[round].onMain);
        Show show = static_cast<Show>(round % 4);
        if (show == Show::Interstitial) {
            EXPECT_EQ(outcomes[round].success, round % 8 != 0);
        } else if (show != Show::AppOpen) {
            EXPECT_TRUE(outcomes[round].success) << "the reward came before the close";
        }
    }
    EXPECT_GT(adLines, kRounds * 8);
    EXPECT_EQ(offMainLines.load(), 0);
    EXPECT_EQ(rig.firebase.CountLogs(engine::LogLevel::Warning, "with no show waiting for it"), kRounds / 3);
}

}  // namespace
}  // namespace ads_mediation_thread_test
