/*
 * Covers the popups that decide how a lost or restarted play goes on: the continue offer, the
 * failure, the out-of-space notice and the replay. Button presses and direct handler calls lead to
 * calls on the recording play actions, to dispatched events, or to another popup, and the tests
 * compare those records. Several outcomes wait for the closing fade, so time is advanced between
 * the press and the check. The replay adverts need a fixture of their own, which resets shared
 * advert state around each test.
 */
#include <gtest/gtest.h>

#include "engine/ui/RectTransform.h"
#include "kit/ads/AdsTestRig.h"
#include "ui/screens/PopupContinue.h"
#include "ui/screens/PopupFailed.h"
#include "ui/screens/PopupOutOfSpace.h"
#include "ui/screens/PopupReplay.h"
#include "ui/screens/PopupTestScene.h"
#include "ui/screens/ShowInterstitialController.h"
#include "ui/screens/ShowRewardedController.h"

namespace popup_result_test {
namespace {

using GameDevelopmentKit::Scripts::BaseBox;

// Continue offer --------------------------------------------------------------

class PopupContinueTest : public PopupTestScene {};

// The price is 900, so an equal balance must be accepted: 900 - 900 = 0.
TEST_F(PopupContinueTest, ExactlyNineHundredCoinsContinuesAndLeavesNothing) {
    SystemData::SetCoin(900);
    PopupContinue* offer = Open(PopupContinue::Instance());
    Click(offer, "panel/OnClickContinueWithCoin");
    EXPECT_EQ(SystemData::Coin(), 0);
    EXPECT_EQ(play.calls, (std::vector<std::string>{"ContinueGame"}));
    Run(0.3);
    EXPECT_FALSE(Shown(offer));
    EXPECT_EQ(TraceOf("sound", "key").front(), "OpenPopupContinue");
}

// One coin below the price. The refusal must leave balance, play and popup as they were.
TEST_F(PopupContinueTest, ShortOfCoinsToastsAndStaysOpen) {
    SystemData::SetCoin(899);
    PopupContinue* offer = Open(PopupContinue::Instance());
    Click(offer, "panel/OnClickContinueWithCoin");
    EXPECT_EQ(Toasts(), (std::vector<std::string>{"Not enough coin"}));
    EXPECT_EQ(SystemData::Coin(), 899);
    EXPECT_TRUE(play.calls.empty());
    Run(0.3);
    EXPECT_TRUE(Shown(offer));
}

TEST_F(PopupContinueTest, EveryContinueOfAPlayIsAllowedAndAdvertsAreFree) {
    // Enough for two paid continues: 1800 - 900 = 900, the advert takes nothing, and 900 - 900 =
    // 0. The three recorded calls are coins, advert, coins.
    SystemData::SetCoin(1800);
    PopupContinue* offer = Open(PopupContinue::Instance());
    // The handlers are called directly here, so the advert's result can be given without showing
    // one.
    offer->OnClickContinueWithCoin();
    Run(0.3);
    // False reports an advert that was not completed, so the offer has to stay open for the next
    // try.
    Open(offer)->OnCloseContinueWithAds(false);
    Run(0.3);
    EXPECT_TRUE(Shown(offer)) << "an advert not watched to the end changes nothing";
    offer->OnCloseContinueWithAds(true);
    Run(0.3);
    Open(offer)->OnClickContinueWithCoin();
    EXPECT_EQ(play.calls, (std::vector<std::string>{"ContinueGame", "ContinueGame", "ContinueGame"}));
    EXPECT_EQ(SystemData::Coin(), 0);
}

TEST_F(PopupContinueTest, AdvertButtonWithoutAnAdvertOpensTheNoVideoNotice) {
    PopupContinue* offer = Open(PopupContinue::Instance());
    Click(offer, "panel/OnClickContinueWithAds");
    EXPECT_EQ(PopupsShown().back(), "PopupNoVideoAds");
    // The play must not continue merely because the advert button was pressed.
    EXPECT_TRUE(play.calls.empty());
}

TEST_F(PopupContinueTest, GivingUpEndsThePlayAndShowsTheFailure) {
    PopupContinue* offer = Open(PopupContinue::Instance());
    Click(offer, "panel/OnClickClose");
    // The event is checked without advancing time, so giving up has to end the play during the
    // press.
    EXPECT_EQ(Events(), (std::vector<std::string>{"EndGame"}));
    EXPECT_EQ(PopupsShown().back(), "PopupFailed");
    EXPECT_EQ(TraceOf("sound", "key").back(), "OpenPopupFail");
}

// Failure and out-of-space ----------------------------------------------------

class PopupFailedTest : public PopupTestScene {};

TEST_F(PopupFailedTest, ReplayStartsTheSameLevelOnceThePopupHasGone) {
    SystemData::SetLevel(4);
    PopupFailed* failed = Open(PopupFailed::Instance());
    Click(failed, "panel/OnClickReplay");
    // PlayGame is held back until the popup has closed; the 0.3 s below covers its fade.
    EXPECT_TRUE(Events().empty()) << "not while it fades out";
    Run(0.3);
    EXPECT_EQ(Events(), (std::vector<std::string>{"PlayGame"}));
    EXPECT_EQ(SystemData::Level(), 4);
}

class PopupOutOfSpaceTest : public PopupTestScene {};

// Checks the notice on both sides of its 2.5 s: still shown at 2.4 s, gone by 2.8 s, which also
// leaves time for the closing fade.
TEST_F(PopupOutOfSpaceTest, ClosesItselfAfterTwoAndAHalfSecondsAndHandsOverOnce) {
    PopupOutOfSpace* notice = PopupOutOfSpace::Instance();
    ASSERT_NE(notice, nullptr);
    int handedOver = 0;
    // The action is set before Show() and counts its calls in a local variable, which outlives
    // every Run() of this test.
    notice->OnCloseWithAction(BaseBox::Action::FromLambda(&handedOver, [p = &handedOver] { ++*p; }));
    notice->Show();
    // Read before any time passes, so this is the start position and not a point along the drop.
    EXPECT_EQ(notice->content->anchoredPosition().y, PopupOutOfSpace::kDropHeight) << "starts above its place";
    Run(2.4);
    EXPECT_TRUE(Shown(notice));
    EXPECT_NEAR(notice->content->anchoredPosition().y, 0.0f, 1e-3f) << "dropped into place";
    Run(0.4);
    EXPECT_FALSE(Shown(notice));
    EXPECT_EQ(handedOver, 1);
    // A second full showing without setting the action again; the count stays at 1 because closing
    // used the action up.
    notice->Show();
    Run(3.0);
    EXPECT_EQ(handedOver, 1) << "the after-close action runs once";
}

TEST_F(PopupOutOfSpaceTest, ShowingAgainRestartsTheCountdown) {
    PopupOutOfSpace* notice = PopupOutOfSpace::Instance();
    notice->Show();
    // The second showing comes at 2.0 s. At 4.0 s the first countdown would have ended long ago,
    // yet only 2.0 s of the new one have passed; one more second makes 3.0 s and closes it.
    Run(2.0);
    notice->Show();
    Run(2.0);
    EXPECT_TRUE(Shown(notice)) << "2.5 s run from the latest showing";
    Run(1.0);
    EXPECT_FALSE(Shown(notice));
}

// Replay ----------------------------------------------------------------------

class PopupReplayTest : public PopupTestScene {
protected:
    // One complete replay: open, press, and wait out the closing, so the popup can be opened again
    // by the next call.
    void ReplayOnce(PopupReplay* replay) {
        Open(replay);
        Click(replay, "panel/OnClickReplay");
        Run(0.3);
    }
};

TEST_F(PopupReplayTest, WithoutAnAdvertEveryReplayRestartsAtOnce) {
    PopupReplay* replay = PopupReplay::Instance();
    ASSERT_NE(replay, nullptr);
    // Three rounds reach the replay at which an advert would be due. With none available, the
    // third must restart like the others.
    for (int i = 0; i < 3; ++i) ReplayOnce(replay);
    EXPECT_EQ(play.calls, (std::vector<std::string>(3, "ReplayGame")));
    EXPECT_EQ(replay->countReplay, 3);
}

// Adds a scripted advert network with a loaded interstitial, so a test decides when the advert
// closes.
class PopupReplayAdvertTest : public PopupReplayTest {
protected:
    void SetUp() override {
        PopupReplayTest::SetUp();
        using QuorvaneFoundation::Firebase::FirebaseManager;
        // The manager is a shared instance, so it is reset before this test's values go in and
        // again in TearDown.
        FirebaseManager::ResetInstance();
        // Zero for every waiting time, so the replay count alone decides when an interstitial is
        // due.
        FirebaseManager::Instance().InitializeFirebaseRemoteConfig(
            {{"qvn_interstitial_interval_in_seconds", std::int64_t{0}},
             {"qvn_interstitial_delay_at_first_open_in_seconds", std::int64_t{0}},
             {"interstitial_from_startup_seconds", std::int64_t{0}}});
        // Fullscreen state and the time of the last advert are static and would otherwise carry
        // over from an earlier test.
        QuorvaneFoundation::Ads::AdsMediationController::ResetFullscreenState();
        QuorvaneFoundation::Ads::Impl::BaseShowInterstitialController::ResetLastShown();
        engine::GameObject::Create("AdsMediationController")
            ->AddComponent<QuorvaneFoundation::Ads::AdsMediationController>();
        ads = adapters.levelPlay;
        ads->InterstitialLoaded("ironsource");
        Run(0.1);  // real time since start-up past a zero threshold
    }
    // Clears the shared configuration and advert time first, then lets the base fixture take down
    // the scene.
    void TearDown() override {
        QuorvaneFoundation::Firebase::FirebaseManager::ResetInstance();
        QuorvaneFoundation::Ads::Impl::BaseShowInterstitialController::ResetLastShown();
        PopupReplayTest::TearDown();
    }
    // Requests of the interstitial: "interstitial:PLACEMENT".
    std::vector<std::string> Requests() const {
        std::vector<std::string> requests;
        for (const std::string& call : ads->Calls())
            if (call.rfind("ShowInterstitial:", 0) == 0) requests.push_back("interstitial:" + call.substr(17));
        return requests;
    }
    testrig::ScriptedAdapters adapters;
    testrig::ScriptedAdsMediation* ads = nullptr;
};

TEST_F(PopupReplayAdvertTest, EveryThirdReplayAcrossPlaysWaitsForTheInterstitial) {
    PopupReplay* replay = PopupReplay::Instance();
    ReplayOnce(replay);
    ReplayOnce(replay);
    EXPECT_EQ(play.calls.size(), 2u) << "replays 1 and 2 restart at once";
    EXPECT_TRUE(Requests().empty());

    // The third replay asks for the advert and then stands still: a whole second passes and the
    // recorded calls stay at two until the advert reports that it closed.
    ReplayOnce(replay);
    Run(1.0);
    EXPECT_EQ(Requests(), (std::vector<std::string>{"interstitial:replay_game"}));
    EXPECT_EQ(play.calls.size(), 2u) << "replay 3 waits for the advert";
    ads->InterstitialClosed();
    EXPECT_EQ(play.calls.size(), 3u);
    // Gives replay 6 an advert to show, since the first one has been used.
    ads->InterstitialLoaded("ironsource");  // the reload after the close

    // Replays 4, 5 and 6. Only the last is a multiple of three, which brings the requests from one
    // to two.
    for (int i = 0; i < 3; ++i) ReplayOnce(replay);
    Run(1.0);
    EXPECT_EQ(Requests().size(), 2u) << "the count carried on: replay 6 asks again";
}

}  // namespace
}  // namespace popup_result_test
