// The LevelPlay adapter over the LevelPlay stand-in: start-up and the loads
// that wait for it, the banner's move and hide rules, the adaptive height,
// the impression's show-success analytics, and the rewarded interstitial
// that is a rewarded video.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/GameObject.h"
#include "engine/Input.h"
#include "engine/Log.h"
#include "engine/Scene.h"
#include "engine/Time.h"
#include "kit/ads/IronSourceAdsMediation.h"
#include "kit/common/QVNMainThreadDispatcher.h"
#include "kit/config/QuorvaneAppSettingsLoader.h"
#include "platform/levelplay/LevelPlay.h"
#include "platform/levelplay/LevelPlayBannerAd.h"
#include "platform/levelplay/StandInSettings.h"
#include "platform/standin/StandInBackend.h"
#include "platform/standin/TestAdvert.h"

namespace iron_source_ads_mediation_test {
namespace {

using QuorvaneFoundation::Ads::BannerPosition;
using QuorvaneFoundation::Ads::BaseAdsMediation;
using QuorvaneFoundation::Ads::IronSourceAdsMediation;
namespace lp = platform::levelplay;

// A copy of one report. It shares its name with the enum inside BaseAdsMediation, so the enum is
// written qualified here.
struct ShowSuccess {
    BaseAdsMediation::ShowSuccess kind;
    std::string platform;
    std::string placement;
};
// Global because the recorder is a free function; the fixture's constructor empties it before each
// test.
std::vector<ShowSuccess> g_showSuccesses;

// Picks the parameters by name, so their order does not matter here, and one that is absent leaves
// an empty string for the test to trip over.
void RecordShowSuccess(BaseAdsMediation::ShowSuccess kind, const BaseAdsMediation::AnalyticsParameters& parameters) {
    ShowSuccess logged{kind, "", ""};
    for (const auto& parameter : parameters) {
        const std::string value = std::get<std::string>(parameter.value);
        if (parameter.Name == "ad_platform") logged.platform = value;
        if (parameter.Name == "placement") logged.placement = value;
    }
    g_showSuccesses.push_back(logged);
}

// Gives each test a scene to run and an adapter made on demand. Backend, SDK, time scale, sink and
// app settings are process-wide, so they are reset on the way in or out.
class IronSourceAdsMediationTest : public ::testing::Test {
protected:
    IronSourceAdsMediationTest() {
        platform::standin::StandInBackend::Get().Reset();
        lp::LevelPlay::Reset();
        engine::Time::SetTimeScale(1.0f);
        g_showSuccesses.clear();
        BaseAdsMediation::SetShowSuccessSink(&RecordShowSuccess);
        scene = std::make_unique<engine::Scene>();
        QuorvaneFoundation::Common::QVNMainThreadDispatcher::Instance();
    }
    ~IronSourceAdsMediationTest() override {
        adapter.reset();
        platform::standin::StandInBackend::Get().Reset();
        lp::LevelPlay::Reset();
        scene.reset();
        BaseAdsMediation::SetShowSuccessSink(nullptr);
        QuorvaneFoundation::Config::QuorvaneAppSettingsLoader::AppSettings().AdaptiveBannerEnabled = false;
        engine::Screen::Set(1080, 1920, 160.0f);
        engine::Time::SetTimeScale(1.0f);
    }

    // Starts from default settings on each call, so it replaces the earlier configuration instead
    // of adding to it. A test that configures twice has to repeat what it wants to keep.
    void Configure(const std::function<void(lp::StandInSettings&)>& change) {
        lp::StandInSettings settings;
        change(settings);
        lp::StandInSettings::Configure(settings);
    }

    // Returns with initialisation only begun. Tests that need the SDK run the scene for 0.3 first;
    // those that subscribe to events can do so before anything has answered.
    IronSourceAdsMediation& Start() {
        adapter = std::make_unique<IronSourceAdsMediation>();
        adapter->Init();
        return *adapter;
    }

    // Accepts an event with any argument list and ignores the arguments. The counter's address
    // doubles as the delegate's identity.
    template <typename... A>
    void Count(QuorvaneFoundation::Ads::AdsMediationEvent<A...>& event, int& count) {
        event.Add(engine::Delegate<void(A...)>::FromLambda(&count, [&count](A...) { ++count; }));
    }

    // Positions of the banner objects alive now, bottom or top.
    static std::vector<std::string> Banners() {
        std::vector<std::string> out;
        for (const auto* banner : lp::LevelPlayBannerAd::Alive()) {
            // An object marked destroyed may still be in the list, and a height of 250 marks an
            // MREC, which uses the same class as the banner.
            if (banner->IsDestroyed() || banner->Size().Height() == 250) continue;
            out.push_back(banner->Position() == lp::LevelPlayBannerPosition::BottomCenter ? "bottom" : "top");
        }
        return out;
    }

    std::unique_ptr<engine::Scene> scene;
    std::unique_ptr<IronSourceAdsMediation> adapter;
};

TEST_F(IronSourceAdsMediationTest, StartsTheSdkWithTheRewardedFormatOnlyAndItsSwitches) {
    // The switches are read without running the scene, so they must already be set when Init
    // returns.
    Start();
    const auto switches = lp::LevelPlay::CurrentSwitches();
    EXPECT_TRUE(switches.consent);
    EXPECT_TRUE(switches.trackNetworkState);
    EXPECT_TRUE(switches.pauseGame);
    // Only the rewarded format is named at start-up; interstitials and banners are still loaded
    // later in other tests.
    EXPECT_EQ(switches.initFormats, std::vector<lp::LevelPlayAdFormat>{lp::LevelPlayAdFormat::Rewarded});
    EXPECT_EQ(switches.appKey, QuorvaneFoundation::Config::QuorvaneAppSettingsLoader::AppSettings().AndroidIronSourceDevKey);
    EXPECT_TRUE(adapter->Initializing());
    scene->RunFor(0.3);
    EXPECT_TRUE(adapter->SdkInitialized());
    EXPECT_FALSE(adapter->Initializing());
    EXPECT_EQ(adapter->AdPlatform(), "ironSource");
}

TEST_F(IronSourceAdsMediationTest, ALoadBeforeInitialisationStartsASecondOneOnlyWhenNoneIsInProgress) {
    // Makes the first initialisation fail, so that the queued load outlives it.
    Configure([](lp::StandInSettings& s) { s.initSucceeds = false; });
    Start();
    int loaded = 0, failed = 0;
    Count(adapter->OnInterstitialLoaded(), loaded);
    Count(adapter->OnInterstitialLoadFailed(), failed);

    // Queued behind the running initialisation, hence still one init call.
    adapter->LoadInterstitial();  // the first initialisation is still running
    EXPECT_EQ(lp::LevelPlay::CurrentSwitches().initCalls, 1);
    scene->RunFor(0.3);
    EXPECT_FALSE(adapter->Initializing());
    EXPECT_FALSE(adapter->SdkInitialized());
    EXPECT_EQ(adapter->PendingActionCount(), 1u) << "the load waits for a later initialisation";

    // Changed only after the first attempt has ended, so it applies to the next one.
    Configure([](lp::StandInSettings& s) { s.initSucceeds = true; });
    adapter->LoadInterstitial();  // none in progress: initialise again
    adapter->LoadInterstitial();  // one in progress now
    EXPECT_EQ(lp::LevelPlay::CurrentSwitches().initCalls, 2);
    // The load left over from the failed attempt plus the two just made: 1 + 2 = 3.
    EXPECT_EQ(adapter->PendingActionCount(), 3u);
    scene->RunFor(0.3);
    EXPECT_TRUE(adapter->SdkInitialized());
    // A successful initialisation runs the whole queue; the further 0.6 gives the load time to
    // answer.
    EXPECT_EQ(adapter->PendingActionCount(), 0u);
    scene->RunFor(0.6);
    EXPECT_TRUE(adapter->IsInterstitialAvailable());
    EXPECT_EQ(loaded, 1) << "one interstitial object, whose latest load answers";
    // The failed initialisation is not passed on as a failed load; the caller sees nothing until a
    // later attempt succeeds.
    EXPECT_EQ(failed, 0);
}

TEST_F(IronSourceAdsMediationTest, ABannerMovedFromBottomToTopIsRecreatedAFrameLaterUnlessMovedBack) {
    Start();
    scene->RunFor(0.3);
    adapter->ShowBanner(BannerPosition::Bottom);
    scene->RunFor(0.6);
    ASSERT_EQ(Banners(), std::vector<std::string>{"bottom"});

    // The old banner is destroyed inside the call, but the new one comes a frame later. In between
    // no banner exists, though CurrentBannerPosition already gives the new place.
    adapter->ShowBanner(BannerPosition::Top);
    EXPECT_TRUE(Banners().empty()) << "the bottom banner goes at once";
    EXPECT_EQ(adapter->CurrentBannerPosition(), BannerPosition::Top);
    scene->Step(1.0 / 60);
    scene->Step(1.0 / 60);
    EXPECT_EQ(Banners(), std::vector<std::string>{"top"});

    // Moved back within the frame: no banner at the abandoned position.
    adapter->ShowBanner(BannerPosition::Bottom);
    adapter->ShowBanner(BannerPosition::Top);
    adapter->ShowBanner(BannerPosition::Bottom);
    // Checked on each frame, so that even a short-lived top banner is caught. An empty list passes
    // inside the loop; the check after it requires the bottom banner.
    for (int frame = 0; frame < 3; ++frame) {
        scene->Step(1.0 / 60);
        for (const auto& position : Banners()) EXPECT_EQ(position, "bottom");
    }
    EXPECT_EQ(Banners(), std::vector<std::string>{"bottom"});
}

TEST_F(IronSourceAdsMediationTest, ABannerThatLoadsAfterHideBannerHidesItself) {
    Start();
    scene->RunFor(0.3);
    int loaded = 0;
    Count(adapter->OnBannerLoaded(), loaded);
    adapter->ShowBanner(BannerPosition::Bottom);
    // Hides while the load is still under way, so the wish has to be remembered until the banner
    // arrives.
    adapter->HideBanner();
    scene->RunFor(0.6);
    ASSERT_NE(adapter->BannerAd(), nullptr);
    EXPECT_TRUE(adapter->BannerAd()->IsLoaded());
    EXPECT_FALSE(adapter->BannerAd()->IsVisible());
    // Hiding does not suppress the event: listeners still hear that the banner loaded.
    EXPECT_EQ(loaded, 1);
    // Takes effect without running a frame, as the banner is already loaded and its position has
    // not changed.
    adapter->ShowBanner(BannerPosition::Bottom);
    EXPECT_TRUE(adapter->BannerAd()->IsVisible());
}

struct AdaptiveCase {
    const char* name;
    int maximalAdaptiveHeight;
    float expectedPixels;  // at device scale 3
};

class IronSourceAdaptiveTest : public IronSourceAdsMediationTest,
                               public ::testing::WithParamInterface<AdaptiveCase> {};

TEST_P(IronSourceAdaptiveTest, TheBannerIsAtLeast50UnitsHighTimesTheDeviceScale) {
    // 480 / 160 gives the device scale of 3 that the expected values rest on.
    engine::Screen::Set(1080, 1920, 480.0f);
    QuorvaneFoundation::Config::QuorvaneAppSettingsLoader::AppSettings().AdaptiveBannerEnabled = true;
    Configure([](lp::StandInSettings& s) { s.adaptiveBannerHeight = GetParam().maximalAdaptiveHeight; });
    Start();
    scene->RunFor(0.3);
    adapter->ShowBanner(BannerPosition::Bottom);
    // Read straight after ShowBanner, so the height does not wait for the load. A height of 40 is
    // raised to 50 and gives 50 * 3 = 150, while 90 is kept and gives 270.
    EXPECT_FLOAT_EQ(adapter->BannerHeightInPixels(), GetParam().expectedPixels);
    ASSERT_NE(adapter->BannerAd(), nullptr);
    EXPECT_TRUE(adapter->BannerAd()->Size().IsAdaptive());
}

INSTANTIATE_TEST_SUITE_P(IronSource, IronSourceAdaptiveTest,
                         ::testing::Values(AdaptiveCase{"LowerThan50", 40, 150.0f},
                                           AdaptiveCase{"HigherThan50", 90, 270.0f}),
                         [](const auto& paramInfo) { return std::string(paramInfo.param.name); });

// logged may be empty, which means that the impression must not produce a report.
struct ImpressionCase {
    const char* name;
    const char* adUnit;
    const char* placement;
    std::vector<BaseAdsMediation::ShowSuccess> logged;
};

class IronSourceImpressionTest : public IronSourceAdsMediationTest,
                                 public ::testing::WithParamInterface<ImpressionCase> {};

TEST_P(IronSourceImpressionTest, LogsTheShowSuccessOfTheImpressionsKind) {
    Start();
    lp::LevelPlayImpressionData data;
    data.adUnit = GetParam().adUnit;
    data.placement = GetParam().placement;
    data.adNetwork = "ironSource";
    data.instanceName = "Bidding";
    data.revenue = 0.01;
    // Raised directly on the SDK's event, without an advert. The reports are read with no frame
    // run, so the adapter logs them inside this call.
    lp::LevelPlay::OnImpressionDataReady().Invoke(data);
    std::vector<BaseAdsMediation::ShowSuccess> kinds;
    for (const auto& logged : g_showSuccesses) {
        kinds.push_back(logged.kind);
        EXPECT_EQ(logged.platform, "ironSource");
        // Banner-family shows are logged with the adapter's own placements.
        EXPECT_EQ(logged.placement, logged.kind == BaseAdsMediation::ShowSuccess::Mrec ? "default_mrec"
                                                                                      : "default_banner");
    }
    EXPECT_EQ(kinds, GetParam().logged);
}

using Kind = BaseAdsMediation::ShowSuccess;
// A placement containing nrec wins over the ad unit, even for a rewarded video, and the unit is
// matched without regard to case. Interstitial and rewarded impressions log nothing because those
// formats report when the advert is displayed; doing both would count a show twice.
INSTANTIATE_TEST_SUITE_P(
    IronSource, IronSourceImpressionTest,
    ::testing::Values(ImpressionCase{"BannerWithNrecPlacementIsAnMrec", "banner", "home_nrec", {Kind::Mrec}},
                      ImpressionCase{"BannerUpperCase", "BANNER", "default_banner", {Kind::Banner}},
                      ImpressionCase{"Mrec", "mrec", "", {Kind::Mrec}},
                      ImpressionCase{"InterstitialLogsNothingHere", "interstitial", "replay", {}},
                      ImpressionCase{"RewardedVideoLogsNothingHere", "rewarded_video", "continue", {}},
                      ImpressionCase{"AnyUnitWithAnNrecPlacementIsAnMrec", "rewarded_video", "nrec_bonus", {Kind::Mrec}}),
    [](const auto& paramInfo) { return std::string(paramInfo.param.name); });

TEST_F(IronSourceAdsMediationTest, ARewardedInterstitialShowsARewardedVideoWhoseOutcomeArrivesAsRewardedEvents) {
    Start();
    int success = 0, closed = 0, interSuccess = 0, interClosed = 0;
    Count(adapter->OnRewardedSuccess(), success);
    Count(adapter->OnRewardedClosed(), closed);
    Count(adapter->OnRewardedInterstitialSuccess(), interSuccess);
    Count(adapter->OnRewardedInterstitialClosed(), interClosed);
    // No load is requested: the rewarded video becomes available by itself after start-up.
    scene->RunFor(1.0);
    ASSERT_TRUE(adapter->IsRewardedAdsAvailable());
    // The format never shows as available although showing it works, so a caller that asks about
    // it first would not get this far.
    EXPECT_FALSE(adapter->IsRewardedInterstitialAvailable());
    EXPECT_EQ(adapter->LoadedRewardedNetworkName(), "ironSource");

    // The placement is handed on unchanged to the rewarded video that is shown in its place.
    adapter->ShowRewardedInterstitial("win_bonus");
    auto* advert = platform::standin::TestAdvert::Current();
    ASSERT_NE(advert, nullptr);
    EXPECT_TRUE(advert->request().rewarded);
    EXPECT_EQ(advert->request().placement, "win_bonus");
    EXPECT_EQ(engine::Time::timeScale(), 0.0f) << "the adapter asked the SDK to pause the game";
    // The scene keeps running the advert although the time scale is 0. It plays for 5.1 before it
    // is closed, and the count below expects the reward to have been earned by then.
    scene->RunFor(5.1);
    advert->Close();
    scene->RunFor(0.1);
    EXPECT_EQ(success, 1);
    EXPECT_EQ(closed, 1);
    // The counters only go up, so a sum of 0 means that neither rewarded interstitial event was
    // raised. Code waiting for those would wait for ever.
    EXPECT_EQ(interSuccess + interClosed, 0);
    ASSERT_EQ(g_showSuccesses.size(), 1u);
    EXPECT_EQ(g_showSuccesses[0].kind, Kind::Rewarded);
    EXPECT_EQ(g_showSuccesses[0].placement, "win_bonus");
}

TEST_F(IronSourceAdsMediationTest, AnUnavailableRewardedVideoOnlyForgetsTheNetwork) {
    // The first load fills, so the test begins with a video available and a network name to
    // forget.
    Configure([](lp::StandInSettings& s) { s.Of(lp::StandInFormat::Rewarded).outcomes = {lp::LoadOutcome::Fill}; s.autoClose = 1; });
    Start();
    int failed = 0;
    Count(adapter->OnRewardedLoadFailed(), failed);
    scene->RunFor(1.0);
    EXPECT_EQ(adapter->LoadedRewardedNetworkName(), "ironSource");
    // Now nothing fills, so the load that follows the shown video finds no advert. autoClose is
    // given again because Configure starts from the defaults.
    Configure([](lp::StandInSettings& s) { s.Of(lp::StandInFormat::Rewarded).fill = 0; s.autoClose = 1; });
    adapter->ShowRewardedAds("booster");
    // Long enough for the video to close by itself after 1 and for the next load to be answered.
    scene->RunFor(2.0);
    EXPECT_EQ(adapter->LoadedRewardedNetworkName(), "none");
    // No load failure is raised for the empty answer; listeners can tell only from the
    // availability and the network name.
    EXPECT_EQ(failed, 0);
    EXPECT_FALSE(adapter->IsRewardedAdsAvailable());
}

TEST_F(IronSourceAdsMediationTest, AnInterstitialShowLogsItsSuccessOnDisplayAndRaisesClosed) {
    Configure([](lp::StandInSettings& s) { s.autoClose = 3.5; });
    Start();
    int closed = 0;
    Count(adapter->OnInterstitialClosed(), closed);
    adapter->ShowInterstitial("replay");  // no interstitial object yet: nothing happens
    EXPECT_EQ(platform::standin::TestAdvert::Current(), nullptr);
    scene->RunFor(0.3);
    // Unlike the rewarded video, an interstitial has to be requested, and only once the SDK is up
    // does the load go out at once.
    adapter->LoadInterstitial();
    scene->RunFor(0.6);
    EXPECT_EQ(adapter->LoadedInterstitialNetworkName(), "ironSource");
    // The configuration left the interstitial revenue alone, so a default settings object gives
    // the expected value without repeating the number.
    EXPECT_DOUBLE_EQ(adapter->LoadedInterstitialAdValue(), lp::StandInSettings{}.Of(lp::StandInFormat::Interstitial).revenue);
    adapter->ShowInterstitial("replay");
    scene->RunFor(0.1);
    // The report is there 0.1 after the show, well before the close, so it belongs to the display.
    // A single entry also shows that the early show call, which had nothing to display, logged
    // nothing.
    ASSERT_EQ(g_showSuccesses.size(), 1u);
    EXPECT_EQ(g_showSuccesses[0].kind, Kind::Inter);
    EXPECT_EQ(g_showSuccesses[0].placement, "replay");
    // With the 0.1 already run this makes 3.6, just past the automatic close at 3.5.
    scene->RunFor(3.5);
    EXPECT_EQ(closed, 1);
}

}  // namespace
}  // namespace iron_source_ads_mediation_test
