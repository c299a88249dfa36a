/*
 * Checks what holds an interstitial back: the interval since the last one, the delay after the
 * first open and the delay from start-up. Two kinds of time are in play: AdvanceClock moves the
 * clock that the interval and the first open delay read, while RunFor lets real time pass for the
 * start-up delay and the ad break. A show that passes the pacing is logged, waits out the break
 * and then requests the advert; the finished counter shows that the caller is let go on every path
 * tested.
 */
#include <gtest/gtest.h>

#include "engine/Device.h"
#include "engine/GameObject.h"
#include "engine/ui/EventSystem.h"
#include "kit/ads/AdsTestRig.h"
#include "kit/common/DateTime.h"
#include "ui/screens/QVNAdBreakPanel.h"
#include "ui/screens/ShowInterstitialController.h"

namespace show_interstitial_controller_test {
namespace {

using QuorvaneFoundation::Common::DateTime;
using QuorvaneFoundation::Data::QVNData;
using testrig::AdsRig;

class InterstitialPacing : public ::testing::Test {
protected:
    // All three values are seconds. The defaults leave just the 30 s interval in force, and each
    // derived fixture sets the interval to 0 and turns on one other delay, so a refused show has a
    // single cause.
    explicit InterstitialPacing(std::int64_t interval = 30, std::int64_t firstOpenDelay = 0,
                                std::int64_t fromStartup = 0)
        : rig({{"qvn_interstitial_interval_in_seconds", interval},
               {"qvn_interstitial_delay_at_first_open_in_seconds", firstOpenDelay},
               {"interstitial_from_startup_seconds", fromStartup}}) {
        engine::GameObject::Create("EventSystem")->AddComponent<engine::EventSystem>();
        placement = engine::GameObject::Create("Replay")->AddComponent<ShowInterstitialController>();
        placement->SetPlacement("replay");
        placement->_onFinished.Add(engine::Delegate<void()>::FromLambda(this, [this] { ++finished; }));
        rig.StartServices();
        rig.firebase.RunFor(0.1);  // real time since start-up above a zero threshold
        rig.SetInterstitial(true);
        placement->ShouldShowInterstitial();  // the run's first pacing test starts the interval
    }

    // Shows, then lets the ad break run out.
    void ShowAndWaitOutTheBreak() {
        placement->Show();
        // Just longer than the 0.7 s break, so the advert has been requested on return.
        rig.firebase.RunFor(0.75);
    }

    AdsRig rig;
    ShowInterstitialController* placement = nullptr;
    int finished = 0;
};

// No clock time has passed since the pacing test in the fixture's constructor, so 0 of the 30 s
// are over and the show is refused. It still finishes, or the caller would wait for ever.
TEST_F(InterstitialPacing, FirstTestOfARunStartsTheInterval) {
    placement->Show();
    EXPECT_EQ(finished, 1);
    EXPECT_TRUE(rig.WillShowEvents().empty()) << "a paced-out show logs nothing";
    EXPECT_TRUE(rig.Requests().empty());
}

TEST_F(InterstitialPacing, IntervalOfThirtySecondsAfterTheLastOneShown) {
    rig.AdvanceClock(31);
    placement->Show();
    EXPECT_EQ(rig.WillShowEvents(), (std::vector<std::string>{"will_show_interstitial"}));
    EXPECT_EQ(rig.LastWillShowParams(), nlohmann::ordered_json::parse(
                                            R"([["has_ads","True"],["network","ironsource"],)"
                                            R"(["placement","replay"],["has_internet","True"]])"));
    ASSERT_NE(QVNAdBreakPanel::s_Instance, nullptr);
    EXPECT_TRUE(QVNAdBreakPanel::s_Instance->gameObject().activeSelf()) << "the ad break comes first";
    // 0.6 s falls short of the 0.7 s break, and the 0.15 s below brings it to 0.75 s, just past
    // it.
    rig.firebase.RunFor(0.6);
    EXPECT_TRUE(rig.Requests().empty()) << "the advert waits out the 0.7 s break";
    rig.firebase.RunFor(0.15);
    EXPECT_EQ(rig.Requests(), (std::vector<std::string>{"interstitial:replay"}));
    EXPECT_FALSE(QVNAdBreakPanel::s_Instance->gameObject().activeSelf());
    EXPECT_EQ(finished, 0) << "finished only when the advert ends";

    rig.levelPlay->InterstitialClosed();
    EXPECT_EQ(finished, 1);

    rig.AdvanceClock(20);
    placement->Show();
    EXPECT_EQ(finished, 2);
    EXPECT_EQ(rig.WillShowEvents().size(), 1u) << "20 s after the last one: paced out, nothing logged";

    // 20 + 11 = 31 s since the last advert shown. The refused show in between must not restart the
    // interval, or just 11 s would count here and this one would be refused too.
    rig.AdvanceClock(11);
    ShowAndWaitOutTheBreak();
    EXPECT_EQ(rig.Requests().size(), 2u);
}

// The clock stands still between the two shows, so the second request proves that a failed display
// does not restart the interval: it still counts from the fixture's pacing test, 31 s back.
TEST_F(InterstitialPacing, FailedDisplayFinishesAndLeavesTheIntervalWhereItWas) {
    rig.AdvanceClock(31);
    ShowAndWaitOutTheBreak();
    rig.levelPlay->InterstitialDisplayFailed();
    EXPECT_EQ(finished, 1);
    ShowAndWaitOutTheBreak();
    EXPECT_EQ(rig.Requests().size(), 2u) << "no successful show: the next chance may show at once";
}

TEST_F(InterstitialPacing, NothingAvailableFinishesAtOnceAndOffline_TellsThePlayer) {
    rig.SetInterstitial(false);
    // Gets past the interval, so the missing advert is what ends this show; a paced-out one would
    // log nothing.
    rig.AdvanceClock(31);
    engine::Device::Mutable().internetReachability = engine::NetworkReachability::NotReachable;
    placement->Show();
    EXPECT_EQ(finished, 1);
    EXPECT_EQ(rig.LastWillShowParams()[0], nlohmann::ordered_json::parse(R"(["has_ads","False"])"));
    EXPECT_NE(engine::GameObject::Find("PopupNoInternet"), nullptr);
}

class FirstOpenDelay : public InterstitialPacing {
protected:
    FirstOpenDelay() : InterstitialPacing(0, 120, 0) {
        QVNData::SetIsFirstOpen(true);
        // Puts the first open at the rig's present moment, turned from milliseconds into seconds,
        // so that AdvanceClock measures the time since install.
        QVNData::SetFirstOpenDate(*DateTime::FromUnixSeconds(rig.nowMs / 1000));
    }
};

TEST_F(FirstOpenDelay, NoInterstitialDuringTheFirstTwoMinutesAfterInstall) {
    rig.AdvanceClock(119);
    placement->Show();
    EXPECT_TRUE(rig.WillShowEvents().empty());
    // 119 s was short of the 120 s delay; 119 + 2 = 121 s is past it.
    rig.AdvanceClock(2);
    ShowAndWaitOutTheBreak();
    EXPECT_EQ(rig.Requests().size(), 1u);
}

TEST_F(FirstOpenDelay, OnlyTheFirstRunAfterInstallIsHeldBack) {
    // The first open date is still the present moment, so clearing the flag alone lifts the delay.
    QVNData::SetIsFirstOpen(false);
    ShowAndWaitOutTheBreak();
    EXPECT_EQ(rig.Requests().size(), 1u);
}

class StartupDelay : public InterstitialPacing {
protected:
    StartupDelay() : InterstitialPacing(0, 0, 60) {}
};

TEST_F(StartupDelay, NoInterstitialBeforeSixtySecondsOfRealTime) {
    // Ten minutes on the clock do not count towards this delay. About 0.1 s of real time has
    // passed in the fixture, and the 60 s run below takes it to 60.1 s, over the threshold.
    rig.AdvanceClock(600);
    placement->Show();
    EXPECT_EQ(finished, 1);
    EXPECT_TRUE(rig.WillShowEvents().empty());
    rig.firebase.RunFor(60.0);
    ShowAndWaitOutTheBreak();
    EXPECT_EQ(rig.Requests().size(), 1u);
}

}  // namespace
}  // namespace show_interstitial_controller_test
