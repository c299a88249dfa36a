#include <gtest/gtest.h>

#include "engine/GameObject.h"
#include "engine/Scene.h"
#include "kit/ads/AdsTestRig.h"

namespace {

using QuorvaneFoundation::Ads::AdsMediationController;
using testrig::AdsRig;

TEST(AdsMediationControllerInstance, IsMadeOnceOnItsOwnObjectAndHasNoAdvertYet) {
    engine::Scene scene;
    ASSERT_FALSE(AdsMediationController::HasInstance());
    AdsMediationController* first = AdsMediationController::Instance();
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(first->gameObject().name(), "AdsMediationController");
    EXPECT_EQ(AdsMediationController::Instance(), first);

    EXPECT_FALSE(first->IsInterstitialAvailable());
    EXPECT_FALSE(first->IsRewardedAvailable());
    EXPECT_FALSE(first->IsAoaAvailable());
    EXPECT_EQ(first->LoadedInterstitialNetwork(), "none");
    EXPECT_EQ(first->LoadedRewardedNetwork(), "none");
    EXPECT_EQ(first->LoadedAoaNetwork(), "none");
}

TEST(AdsMediationControllerInstance, IsForgottenWithItsScene) {
    { engine::Scene scene; AdsMediationController::Instance(); }
    EXPECT_FALSE(AdsMediationController::HasInstance());
}

class FullscreenBookkeeping : public ::testing::Test {
protected:
    AdsRig rig;
    std::vector<bool> finished;
    std::vector<std::int64_t> lastShownSeenByCallback;
    int showFailed = 0;

    AdsMediationController::FinishedCallback Record() {
        return AdsMediationController::FinishedCallback::FromLambda(this, [this](bool success) {
            finished.push_back(success);
            lastShownSeenByCallback.push_back(AdsMediationController::LastFullscreenAdsShown());
        });
    }
    AdsMediationController::Callback RecordFailure() {
        return AdsMediationController::Callback::FromLambda(this, [this] { ++showFailed; });
    }
};

TEST_F(FullscreenBookkeeping, NothingShownYetCountsFromTheEpoch) {
    EXPECT_EQ(AdsMediationController::LastFullscreenAdsShown(), 0);
    EXPECT_EQ(AdsMediationController::MilisecondsFromLastFullscreenAdsShown(), rig.nowMs);
}

TEST_F(FullscreenBookkeeping, InterstitialShownOnlyWhileAvailableAndStampedBeforeTheCallback) {
    rig.ads->ShowInterstitial("replay", Record());
    EXPECT_FALSE(AdsMediationController::IsFullscreenAdsShowing()) << "nothing loaded: not showing";
    EXPECT_EQ(rig.ads->requests, (std::vector<std::string>{"interstitial:replay"})) << "the request still goes on";

    rig.ads->interstitial = true;
    rig.ads->ShowInterstitial("replay", Record());
    EXPECT_TRUE(AdsMediationController::IsFullscreenAdsShowing());
    rig.AdvanceClock(3);
    rig.ads->OnInterstitialClosed();
    EXPECT_FALSE(AdsMediationController::IsFullscreenAdsShowing());
    ASSERT_EQ(finished, (std::vector<bool>{true}));
    EXPECT_EQ(lastShownSeenByCallback[0], rig.nowMs);

    rig.ads->ShowInterstitial("replay", Record());
    rig.AdvanceClock(1);
    rig.ads->OnInterstitialDisplayFailed();
    EXPECT_EQ(finished, (std::vector<bool>{true, false}));
    EXPECT_EQ(AdsMediationController::LastFullscreenAdsShown(), rig.nowMs) << "a failure ends a show too";
}

struct RewardCase {
    const char* name;
    int framesBeforeClose;  // reward reported this many frames before the close (negative: after)
    bool expected;
};

// Cases print by name in test lists and failure messages, not as bytes.
void PrintTo(const RewardCase& c, std::ostream* os) { *os << c.name; }

class RewardTiming : public FullscreenBookkeeping, public ::testing::WithParamInterface<RewardCase> {};

TEST_P(RewardTiming, CompletionOneFrameAfterCloseCarriesTheRewardOfThisShow) {
    rig.ads->rewarded = true;
    rig.ads->ShowRewardedAds("sort", RecordFailure(), Record());
    EXPECT_TRUE(AdsMediationController::IsFullscreenAdsShowing());
    int lead = GetParam().framesBeforeClose;
    if (lead > 0) {
        rig.ads->OnRewardedSuccess();
        rig.firebase.scene().Step(1.0 / 60);
    }
    rig.ads->OnRewardedClosed();
    EXPECT_FALSE(AdsMediationController::IsFullscreenAdsShowing());
    EXPECT_TRUE(finished.empty()) << "the completion waits a frame";
    for (int frame = 0; frame < 3; ++frame) {
        if (lead < 0 && frame == -lead - 1) rig.ads->OnRewardedSuccess();
        rig.firebase.scene().Step(1.0 / 60);
    }
    EXPECT_EQ(finished, (std::vector<bool>{GetParam().expected}));
    EXPECT_EQ(showFailed, 0);
}

INSTANTIATE_TEST_SUITE_P(AdsMediationController, RewardTiming,
                         ::testing::Values(RewardCase{"RewardBeforeClose", 1, true},
                                           RewardCase{"NoReward", 0, false},
                                           RewardCase{"RewardTwoFramesLate", -2, false}),
                         [](const auto& paramInfo) { return std::string(paramInfo.param.name); });

TEST_F(FullscreenBookkeeping, RewardedDisplayFailureCallsTheFailureCallbackOnly) {
    rig.ads->rewarded = true;
    rig.ads->ShowRewardedAds("sort", RecordFailure(), Record());
    rig.ads->OnRewardedDisplayFailed();
    rig.firebase.RunFor(0.1);
    EXPECT_EQ(showFailed, 1);
    EXPECT_TRUE(finished.empty());
    EXPECT_FALSE(AdsMediationController::IsFullscreenAdsShowing());
}

TEST_F(FullscreenBookkeeping, AppOpenNeverCountsAsFullscreen) {
    rig.ads->aoa = true;
    int closed = 0;
    rig.ads->ShowAoa("open", AdsMediationController::Callback::FromLambda(&closed, [p = &closed] { ++*p; }));
    EXPECT_FALSE(AdsMediationController::IsFullscreenAdsShowing());
    rig.ads->OnAoaClosed();
    EXPECT_EQ(closed, 1);
    EXPECT_EQ(AdsMediationController::LastFullscreenAdsShown(), 0);
}

}  // namespace
