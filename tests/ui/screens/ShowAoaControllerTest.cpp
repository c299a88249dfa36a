/*
 * Checks when an app open advert may follow another fullscreen advert, and that the finish
 * callback runs once whether or not one is shown. The fixture loads both kinds of advert; the
 * tests then move the rig's clock, call ShowIfAvailable and compare the recorded requests with the
 * closed counter.
 */
#include <gtest/gtest.h>

#include "engine/GameObject.h"
#include "kit/ads/AdsTestRig.h"
#include "ui/screens/ShowAoaController.h"

namespace show_aoa_controller_test {
namespace {

using QuorvaneFoundation::Ads::AdsMediationController;
using testrig::AdsRig;

class AppOpenAfterFullscreen : public ::testing::Test {
protected:
    AppOpenAfterFullscreen() {
        aoa = engine::GameObject::Create("Loading")->AddComponent<ShowAoaController>();
        aoa->_placement = "app_open";
        aoa->OnFinish(engine::Delegate<void()>::FromLambda(this, [this] { ++closed; }));
        rig.StartServices();
        rig.SetAoa(true);
        rig.SetInterstitial(true);
    }

    // No clock time passes between the show and the close, so a later AdvanceClock is the whole
    // gap since the interstitial. Its own request is cleared so that the tests see just what the
    // app open advert adds.
    void EndAnInterstitial() {
        rig.ads->ShowInterstitial("replay", {});
        rig.levelPlay->InterstitialClosed();
        rig.ClearRequests();
    }

    AdsRig rig;
    ShowAoaController* aoa = nullptr;
    int closed = 0;
};

TEST_F(AppOpenAfterFullscreen, OneAndAHalfSecondsAfterAnInterstitialIsTooSoon) {
    EndAnInterstitial();
    // With the 2.5 s of the next test this brackets the required gap: 1.5 s is refused, 2.5 s is
    // enough.
    rig.AdvanceClock(1.5);
    aoa->ShowIfAvailable();
    EXPECT_TRUE(rig.Requests().empty());
    EXPECT_TRUE(rig.WillShowEvents().empty());
    EXPECT_EQ(closed, 1) << "the continuation runs at once";
}

TEST_F(AppOpenAfterFullscreen, TwoAndAHalfSecondsAfterIsShownAndClosesAfterTheAdvert) {
    EndAnInterstitial();
    rig.AdvanceClock(2.5);
    aoa->ShowIfAvailable();
    EXPECT_EQ(rig.Requests(), (std::vector<std::string>{"aoa:app_open"}));
    EXPECT_EQ(rig.WillShowEvents(), (std::vector<std::string>{"will_show_aoa"}));
    EXPECT_EQ(closed, 0);
    rig.admob->AoaClosed();
    EXPECT_EQ(closed, 1);
}

TEST_F(AppOpenAfterFullscreen, NotOverARewardedVideo) {
    rig.SetRewarded(true);
    rig.AdvanceClock(10);
    // No close is reported for this video, so it is still open when the app open advert is asked
    // for.
    rig.ads->ShowRewardedAds("sort", {}, {});
    rig.ClearRequests();
    aoa->ShowIfAvailable();
    EXPECT_TRUE(rig.Requests().empty());
    EXPECT_EQ(closed, 1);
}

TEST_F(AppOpenAfterFullscreen, NoneLoadedLogsFalseAndClosesAtOnce) {
    // The fixture had loaded one. A missing advert is still logged, with has_ads False, while one
    // refused for coming too soon logs nothing.
    rig.SetAoa(false);
    aoa->ShowIfAvailable();
    EXPECT_EQ(rig.WillShowEvents(), (std::vector<std::string>{"will_show_aoa"}));
    EXPECT_EQ(rig.LastWillShowParams()[0], nlohmann::ordered_json::parse(R"(["has_ads","False"])"));
    EXPECT_EQ(closed, 1);
}

}  // namespace
}  // namespace show_aoa_controller_test
