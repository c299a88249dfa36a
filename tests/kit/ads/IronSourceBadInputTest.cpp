// A LevelPlay network that misbehaves (every show outcome sent twice, from
// the main thread instead of its own, videos that fail to display, players
// who close early) behind the real controller: every show's callback runs
// exactly once, and rewards are granted exactly for the reward events that
// arrived before their advert closed.
#include <gtest/gtest.h>

#include <memory>
#include <random>

#include "engine/GameObject.h"
#include "kit/ads/AdsMediationController.h"
#include "kit/ads/AdsMediationFactory.h"
#include "kit/ads/IronSourceAdsMediation.h"
#include "kit/ads/impl/BaseShowInterstitialController.h"
#include "kit/data/QVNData.h"
#include "kit/firebase/FirebaseTestRig.h"
#include "platform/levelplay/LevelPlay.h"
#include "platform/levelplay/StandInSettings.h"
#include "platform/standin/TestAdvert.h"

namespace iron_source_bad_input_test {
namespace {

namespace Ads = QuorvaneFoundation::Ads;
namespace Data = QuorvaneFoundation::Data;
namespace lp = platform::levelplay;

struct ShowOutcome {
    int finished = 0;
    int granted = 0;
    int failed = 0;
};

TEST(IronSourceBadInput, TwoHundredRandomRewardedShowsEachAnswerOnceAndGrantOnlyRewardsBeforeTheClose) {
    Ads::AdsMediationFactory::Install(
        {.makePrimary = [] { return std::make_unique<Ads::IronSourceAdsMediation>(); }, .makeAdmob = {}});
    lp::LevelPlay::Reset();
    testrig::FirebaseRig firebase;
    Ads::AdsMediationController::ResetFullscreenState();
    Data::QVNData::SetIsFirstOpen(false);
    testrig::FirebaseRig::Manager().InitializeFirebaseRemoteConfig({});
    auto* ads = engine::GameObject::Create("AdsMediationController")->AddComponent<Ads::AdsMediationController>();

    std::mt19937 random(2024);
    std::vector<ShowOutcome> outcomes(200);
    int expectedRewards = 0, displayFailures = 0;
    for (std::size_t i = 0; i < outcomes.size(); ++i) {
        lp::StandInSettings settings;
        settings.duplicateCallbacks = random() % 2 == 0;
        settings.callbackThread = random() % 3 == 0 ? lp::CallbackThread::Main : lp::CallbackThread::Worker;
        const bool failsToDisplay = random() % 5 == 0;
        settings.Of(lp::StandInFormat::Rewarded).outcomes = {failsToDisplay ? lp::LoadOutcome::DisplayFailed
                                                                            : lp::LoadOutcome::Fill};
        settings.rewardedRetryDelay = 0.5;
        lp::StandInSettings::Configure(settings);
        // The script decides the next video the SDK loads; whether the one
        // shown now displays was decided when it loaded. The count below
        // looks at what reached the screen.
        ASSERT_TRUE(firebase.RunUntil([&] { return ads->IsRewardedAvailable(); }, 15)) << "show " << i;

        ShowOutcome* outcome = &outcomes[i];
        ads->ShowRewardedAds(
            "bad_input", Ads::AdsMediationController::Callback::FromLambda(outcome, [outcome] { ++outcome->failed; }),
            Ads::AdsMediationController::FinishedCallback::FromLambda(outcome, [outcome](bool rewarded) {
                ++outcome->finished;
                if (rewarded) ++outcome->granted;
            }));
        // Closed well before or well after the reward at 5 s.
        const double closeAt = random() % 2 == 0 ? 1.0 + (random() % 30) / 10.0 : 5.5 + (random() % 25) / 10.0;
        firebase.RunFor(closeAt);
        if (auto* advert = platform::standin::TestAdvert::Current()) {
            if (advert->Rewarded()) ++expectedRewards;
            advert->Close();
        } else {
            ++displayFailures;
        }
        firebase.RunFor(0.5);
    }

    int granted = 0;
    for (std::size_t i = 0; i < outcomes.size(); ++i) {
        EXPECT_EQ(outcomes[i].finished + outcomes[i].failed, 1) << "show " << i << " answered once";
        granted += outcomes[i].granted;
    }
    EXPECT_EQ(granted, expectedRewards) << expectedRewards << " rewards, " << displayFailures << " display failures";
    EXPECT_GT(expectedRewards, 20);
    EXPECT_GT(displayFailures, 10);
    Ads::AdsMediationFactory::Reset();
    lp::LevelPlay::Reset();
}

}  // namespace
}  // namespace iron_source_bad_input_test
