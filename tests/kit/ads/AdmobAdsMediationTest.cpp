// The AdMob adapter over the AdMob stand-in, in a running scene on the kit's
// fixed clock: the collapsible banner rules and the auto-refresh, MRECs,
// native overlays, deferred loads and the paid records.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/Input.h"
#include "kit/ads/AdmobAdsMediation.h"
#include "kit/common/KitClock.h"
#include "kit/common/QVNMainThreadDispatcher.h"
#include "kit/config/QuorvaneAppSettingsLoader.h"
#include "kit/firebase/FirebaseTestRig.h"
#include "platform/admob/BannerView.h"
#include "platform/admob/FullScreenAd.h"
#include "platform/admob/MobileAds.h"
#include "platform/admob/NativeOverlayAd.h"
#include "platform/admob/StandInSettings.h"

namespace admob_ads_mediation_test {
namespace {

namespace Ads = QuorvaneFoundation::Ads;
namespace Common = QuorvaneFoundation::Common;
namespace Config = QuorvaneFoundation::Config;
using Ads::AdmobAdsMediation;
using Ads::BannerPosition;
using Ads::NativeOverlaySize;
namespace admob = platform::admob;

constexpr std::int64_t kCollapsibleInterval = 30;
constexpr std::int64_t kAutoRefreshInterval = 10;
constexpr std::int64_t kOverlayRefreshInterval = 60;

// Gives each test a fresh adapter over reset global state. Init is left to the tests, since some
// of them check what happens before it.
class AdmobAdsMediationTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The waits below are exact offsets such as 0.8 s, so the kit must read simulated time.
        // TearDown goes back to the wall clock because the setting is global.
        Common::KitClock::UseFixedEpoch();
        // At 160 dpi one density-independent pixel is one real pixel, so the sizes and positions
        // expected below can be read without scaling.
        engine::Screen::Set(1080, 1920, 160.0f);
        admob::MobileAds::Reset();
        // Set before the adapter is made, so the intervals and prices are in place from its first
        // call on.
        testrig::FirebaseRig::Manager().InitializeFirebaseRemoteConfig({
            {"qvn_collapsible_banner_interval", std::int64_t{kCollapsibleInterval}},
            {"collapsible_banner_expand_on_refresh_enabled", false},
            {"collapsible_banner_auto_refresh_interval", std::int64_t{kAutoRefreshInterval}},
            {"qvn_native_overlay_refresh_interval", std::int64_t{kOverlayRefreshInterval}},
            {"qvn_android_admob_interstitial_ecpm", std::int64_t{2000}},
            {"qvn_android_admob_rewarded_ecpm", std::int64_t{5000}},
        });
        auto& settings = Config::QuorvaneAppSettingsLoader::AppSettings();
        settings.AndroidAdmobBannerId = "banner-unit";
        settings.AndroidAdmobMrecBannerId = "mrec-unit";
        settings.AndroidAdmobInterstitialId = "interstitial-unit";
        settings.AndroidAdmobRewardedId = "rewarded-unit";
        settings.AndroidAdmobAppOpenId = "aoa-unit";
        settings.AndroidAdmobNativeOverlayId = "overlay-unit";
        settings.AdaptiveBannerEnabled = false;
        Common::QVNMainThreadDispatcher::Instance();  // the banner refresh waits on the main loop
        adapter = std::make_unique<AdmobAdsMediation>();
    }
    void TearDown() override {
        adapter.reset();
        admob::MobileAds::Reset();
        Config::QuorvaneAppSettingsLoader::Reset();
        Common::KitClock::UseWallClock();
    }

    // The requests of the banner view held now.
    const std::vector<admob::AdRequest>& BannerRequests() const { return adapter->BannerViewForTest()->Requests(); }
    // The "collapsible" extra of the latest banner load, empty when absent.
    std::string LastCollapsibleExtra() const { return BannerRequests().back().Extra("collapsible"); }
    void Record(const char* what) { events.emplace_back(what); }

    testrig::FirebaseRig firebase;  // first: it owns the scene
    std::unique_ptr<AdmobAdsMediation> adapter;
    std::vector<std::string> events;
};

TEST_F(AdmobAdsMediationTest, CollapsibleRequestsFollowTheIntervalAndTheFiveSecondRule) {
    struct Case {
        BannerPosition position;
        const char* extra;
    };
    for (const Case c : {Case{BannerPosition::Bottom, "bottom"}, Case{BannerPosition::Top, "top"}}) {
        SCOPED_TRACE(c.extra);
        // The interval counts from the adapter's first banner, so the second position needs an
        // adapter with no history.
        adapter = std::make_unique<AdmobAdsMediation>();
        // Init has not been called: banners load without it, unlike the full-screen formats in the
        // deferred load test.
        adapter->ShowBanner(c.position, true);
        auto first = adapter->BannerViewForTest();
        ASSERT_TRUE(first);
        EXPECT_EQ(LastCollapsibleExtra(), "") << "the interval counts from the first banner of the run";
        EXPECT_EQ(first->Position(), c.position == BannerPosition::Bottom ? admob::AdPosition::Bottom
                                                                          : admob::AdPosition::Top);

        // 31 s is just past the 30 s interval, so the next collapsible show carries the extra,
        // whose value names the edge the banner sits on.
        firebase.RunFor(kCollapsibleInterval + 1.0);
        adapter->ShowBanner(c.position, true);
        EXPECT_NE(adapter->BannerViewForTest(), first) << "reloaded";
        EXPECT_TRUE(first->IsDestroyed());
        EXPECT_EQ(LastCollapsibleExtra(), c.extra);
    }
}

TEST_F(AdmobAdsMediationTest, WithinFiveSecondsOfALoadTheNewRequestWaitsForTheNextLoadAndAMoveAlwaysReloads) {
    adapter->ShowBanner(BannerPosition::Bottom, true);
    // Stops at 28 s, short of the 30 s interval, so that the reload on the next call is a recent
    // one when the interval runs out.
    firebase.RunFor(kCollapsibleInterval - 2.0);
    // A failed load puts the next load late: banner loaded only 2 s ago.
    adapter->ShowBanner(BannerPosition::Bottom, false, true);
    auto reloaded = adapter->BannerViewForTest();
    firebase.RunFor(3.0);  // past the collapsible interval, loaded 2.5 s ago
    // Now 31 s have passed since the first banner, so a collapsible request is due, yet the last
    // load is under 5 s old. The adapter keeps the view and remembers the request.
    adapter->ShowBanner(BannerPosition::Bottom, true);
    EXPECT_EQ(adapter->BannerViewForTest(), reloaded) << "no reload within 5 s of the last load";
    EXPECT_EQ(LastCollapsibleExtra(), "");

    // This call does not ask for a collapsible banner itself. It reloads because the position
    // differs, in spite of the 5 s rule, and picks up the remembered request with the new edge,
    // "top", not the "bottom" it was asked for.
    adapter->ShowBanner(BannerPosition::Top, false);
    EXPECT_NE(adapter->BannerViewForTest(), reloaded) << "a position change reloads";
    EXPECT_EQ(LastCollapsibleExtra(), "top") << "the waiting collapsible request goes with the next load";
    EXPECT_EQ(adapter->CurrentBannerPosition(), BannerPosition::Top);

    auto moved = adapter->BannerViewForTest();
    adapter->ShowBanner(BannerPosition::Top, false);
    EXPECT_EQ(adapter->BannerViewForTest(), moved) << "same position, nothing new: no reload";
    // A further move shows that the remembered request was used up by the load before it.
    adapter->ShowBanner(BannerPosition::Bottom, false);
    EXPECT_NE(adapter->BannerViewForTest(), moved);
    EXPECT_EQ(LastCollapsibleExtra(), "") << "the identifier was sent once";
}

TEST_F(AdmobAdsMediationTest, ARefreshWhilePausedDoesNotReloadAndResumeSchedulesTheRemainderAtLeastOneSecond) {
    adapter->ShowBanner(BannerPosition::Bottom, false);
    auto shown = adapter->BannerViewForTest();
    // The refresh is scheduled by the impression and not by the show, so time has to pass before
    // one is pending.
    firebase.RunFor(1.0);  // loaded and its impression recorded
    EXPECT_TRUE(adapter->IsBannerRefreshPending());

    adapter->PauseBannerAutoRefresh();
    // The scheduled refresh comes due during these 11 s. It is spent without a reload and does not
    // schedule another, so nothing is pending until the resume.
    firebase.RunFor(kAutoRefreshInterval + 1.0);
    EXPECT_EQ(adapter->BannerViewForTest(), shown) << "paused: the refresh does not reload";
    EXPECT_FALSE(adapter->IsBannerRefreshPending());

    // About 12 s have gone by out of an interval of 10, so the remainder is below zero and is
    // raised to the minimum of 1 s. The checks at 0.8 s and 1.2 s sit on either side of it.
    adapter->ResumeBannerAutoRefresh();
    EXPECT_TRUE(adapter->IsBannerRefreshPending());
    firebase.RunFor(0.8);
    EXPECT_EQ(adapter->BannerViewForTest(), shown) << "the remainder is spent, so it waits 1 s";
    firebase.RunFor(0.4);
    EXPECT_NE(adapter->BannerViewForTest(), shown);

    // A banner that is hidden is never refreshed.
    shown = adapter->BannerViewForTest();
    // Lets the new banner record its impression, so hiding it happens with a refresh already
    // scheduled.
    firebase.RunFor(1.0);
    adapter->HideBanner();
    firebase.RunFor(kAutoRefreshInterval + 1.0);
    EXPECT_EQ(adapter->BannerViewForTest(), shown);
}

TEST_F(AdmobAdsMediationTest, RefreshesEveryIntervalAfterAnImpressionAndDestroyCancelsIt) {
    adapter->ShowBanner(BannerPosition::Top, false);
    auto first = adapter->BannerViewForTest();
    // The extra second covers the load and the impression, from which the 10 s are counted.
    firebase.RunFor(kAutoRefreshInterval + 1.0);
    EXPECT_NE(adapter->BannerViewForTest(), first) << "reloaded by the refresh";
    auto second = adapter->BannerViewForTest();
    adapter->DestroyBanner();
    EXPECT_FALSE(adapter->IsBannerRefreshPending());
    firebase.RunFor(kAutoRefreshInterval * 2.0);
    // Destroying the banner leaves the adapter holding the destroyed view, so the unchanged
    // pointer means that no new load was made in two further intervals.
    EXPECT_EQ(adapter->BannerViewForTest(), second);
    EXPECT_TRUE(second->IsDestroyed());
}

TEST_F(AdmobAdsMediationTest, MrecsSitAtTheirStandardOrComputedPositions) {
    struct Case {
        BannerPosition position;
        std::optional<glm::ivec2> custom;
        admob::AdPosition standard;
    };
    // The centre-left and centre-right rows have no standard position and use coordinates: 270 is
    // a quarter of the 1080 px width, with its sign giving the side, and 960 is half the height.
    // Custom without coordinates falls back to the centre.
    const Case cases[] = {
        {BannerPosition::CenterLeft, glm::ivec2(-270, 960), admob::AdPosition::Top},
        {BannerPosition::CenterRight, glm::ivec2(270, 960), admob::AdPosition::Top},
        {BannerPosition::BottomLeft, std::nullopt, admob::AdPosition::BottomLeft},
        {BannerPosition::Custom, std::nullopt, admob::AdPosition::Center},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(static_cast<int>(c.position));
        adapter->ShowMrec(c.position);
        auto view = adapter->MrecViewForTest();
        ASSERT_TRUE(view);
        EXPECT_EQ(view->CustomPosition(), c.custom);
        // The standard position is compared just for views without coordinates; in the first two
        // rows that column is filler.
        if (!c.custom) {
            EXPECT_EQ(view->Position(), c.standard);
        }
        EXPECT_TRUE(view->IsMediumRectangle());
        adapter->ShowMrec(c.position);
        EXPECT_EQ(adapter->MrecViewForTest(), view) << "same position: the same view";
    }
    auto view = adapter->MrecViewForTest();
    // The overload with coordinates follows the same rule as the named positions: a new place
    // destroys the old view and makes another, and repeating the same coordinates keeps the view.
    adapter->ShowMrec(10, 20);
    EXPECT_TRUE(view->IsDestroyed());
    EXPECT_EQ(adapter->MrecViewForTest()->CustomPosition(), glm::ivec2(10, 20));
    view = adapter->MrecViewForTest();
    adapter->ShowMrec(10, 20);
    EXPECT_EQ(adapter->MrecViewForTest(), view);
    // A medium rectangle is 300 units wide, which is 300 px at this density.
    EXPECT_EQ(adapter->MrecWidthInPixels(), 300.0f);
}

TEST_F(AdmobAdsMediationTest, ANativeOverlayRendersOnceForTheSameParametersAndIsReloadedAfterItsInterval) {
    const glm::vec4 background{0.1f, 0.5f, 0.9f, 1}, text{1, 1, 1, 1};
    int rendered = 0;
    adapter->OnNativeOverlayRendered().Add(engine::Delegate<void()>::FromLambda(&rendered, [&rendered] { ++rendered; }));

    adapter->ShowNativeOverlay(BannerPosition::Bottom, NativeOverlaySize::Medium, background, text);
    // Comes while the first load is still under way, so it must neither start a second load nor
    // cause a second render.
    adapter->ShowNativeOverlay(BannerPosition::Bottom, NativeOverlaySize::Medium, background, text);
    firebase.RunFor(1.0);
    auto overlay = adapter->NativeOverlayForTest();
    ASSERT_TRUE(overlay) << "one load for two shows";
    EXPECT_EQ(rendered, 1);
    EXPECT_EQ(overlay->Style().TemplateId, "medium");
    EXPECT_EQ(overlay->Style().CallToActionText.FontSize, 19);
    EXPECT_EQ(adapter->NativeOverlayHeightInPixels(), overlay->GetTemplateHeightInPixels());

    adapter->HideNativeOverlay();
    // Hiding keeps the rendered overlay, so showing it with unchanged parameters just makes it
    // visible again.
    adapter->ShowNativeOverlay(BannerPosition::Bottom, NativeOverlaySize::Medium, background, text);
    EXPECT_EQ(overlay->RenderCount(), 1) << "the same parameters are shown, not rendered again";
    EXPECT_TRUE(overlay->IsVisible());
    // Another position and size render the same loaded advert anew: its count goes from 1 to 2,
    // with no new load.
    adapter->ShowNativeOverlay(BannerPosition::Top, NativeOverlaySize::Small, background, text);
    EXPECT_EQ(overlay->RenderCount(), 2);
    EXPECT_EQ(overlay->Style().CallToActionText.FontSize, 16);

    firebase.RunFor(kOverlayRefreshInterval + 1.0);
    // At more than 60 s old the overlay is replaced, even though its parameters are unchanged. The
    // old one is destroyed at once and the adapter holds none until the new load answers, so code
    // using the overlay has to cope with that gap.
    adapter->ShowNativeOverlay(BannerPosition::Top, NativeOverlaySize::Small, background, text);
    EXPECT_TRUE(overlay->IsDestroyed());
    EXPECT_FALSE(adapter->NativeOverlayForTest());
    firebase.RunFor(1.0);
    ASSERT_TRUE(adapter->NativeOverlayForTest());
    EXPECT_NE(adapter->NativeOverlayForTest(), overlay);
    EXPECT_EQ(adapter->NativeOverlayForTest()->RenderCount(), 1) << "rendered when the load answered";
    // Two renders of the first overlay and one of its replacement; RenderCount, by contrast,
    // belongs to one overlay and starts again.
    EXPECT_EQ(rendered, 3);
}

TEST_F(AdmobAdsMediationTest, LoadsAskedBeforeInitialisationRunInRequestOrderAfterIt) {
    adapter->OnAoaLoaded().Add(engine::Delegate<void()>::FromLambda(this, [this] { Record("aoa"); }));
    adapter->OnInterstitialLoaded().Add(
        engine::Delegate<void(std::string)>::FromLambda(this, [this](std::string) { Record("interstitial"); }));
    adapter->OnRewardedLoaded().Add(
        engine::Delegate<void(std::string)>::FromLambda(this, [this](std::string) { Record("rewarded"); }));

    // The request order differs from the order in which the handlers were added above, so the
    // expected list can come from nothing but the requests.
    adapter->LoadRewardedAds();
    adapter->LoadAoa();
    adapter->LoadInterstitial();
    firebase.RunFor(2.0);
    EXPECT_TRUE(events.empty()) << "nothing loads before the SDK has started";

    adapter->Init();
    firebase.RunFor(2.0);
    EXPECT_TRUE(adapter->IsInitialized());
    EXPECT_EQ(events, (std::vector<std::string>{"rewarded", "aoa", "interstitial"}));
    EXPECT_TRUE(adapter->IsAoaAvailable());
    EXPECT_EQ(adapter->LoadedInterstitialNetworkName(), "admob");
    // The configured prices are per thousand impressions, and the adapter reports the value of one
    // thousandth: 2000 gives 2.0 and 5000 gives 5.0.
    EXPECT_DOUBLE_EQ(adapter->LoadedInterstitialAdValue(), 2.0);
    EXPECT_DOUBLE_EQ(adapter->LoadedRewardedAdValue(), 5.0);

    adapter->LoadInterstitial();  // initialised: at once
    firebase.RunFor(1.0);
    EXPECT_EQ(events.back(), "interstitial");
}

TEST_F(AdmobAdsMediationTest, AnEmptyAdUnitFailsAtOnceAndAnAppOpenAdvertIsReleasedWhenClosed) {
    // Emptied before Init and the load; TearDown resets the settings for the tests that follow.
    Config::QuorvaneAppSettingsLoader::AppSettings().AndroidAdmobInterstitialId.clear();
    adapter->OnInterstitialLoadFailed().Add(engine::Delegate<void()>::FromLambda(this, [this] { Record("failed"); }));
    adapter->OnAoaClosed().Add(engine::Delegate<void()>::FromLambda(this, [this] { Record("aoa closed"); }));
    adapter->Init();
    firebase.RunFor(1.0);
    adapter->LoadInterstitial();
    // Checked with no RunFor after the load, so the failure must have been raised inside the call
    // itself.
    EXPECT_EQ(events, std::vector<std::string>{"failed"}) << "reported without asking the network";

    adapter->LoadAoa();
    firebase.RunFor(1.0);
    ASSERT_TRUE(adapter->IsAoaAvailable());
    adapter->ShowAoa("loading");
    firebase.RunFor(1.0);
    auto early = admob::FullScreenAd::Showing();
    ASSERT_TRUE(early);
    // Tried about 1 s after the show, when closing has no effect: the advert stays up and no
    // closed event arrives.
    early->Close();
    firebase.RunFor(0.1);
    EXPECT_EQ(events.back(), "failed") << "its close button shows after 3 s";
    // Brings the time since the show to 1 + 0.1 + 2 = 3.1 s, just past the point where the advert
    // can be closed.
    firebase.RunFor(2.0);
    auto showing = admob::FullScreenAd::Showing();
    ASSERT_TRUE(showing);
    EXPECT_EQ(showing->Format(), admob::AdFormat::AppOpen);
    showing->Close();
    firebase.RunFor(0.1);
    EXPECT_EQ(events.back(), "aoa closed");
    // A closed advert is not kept for another show, so a new one has to be loaded.
    EXPECT_FALSE(adapter->IsAoaAvailable());
}

// What reached the show-success analytics: kind, then "ad_platform" and
// "placement" values.
std::vector<std::string> s_showSuccesses;

// Turns one report into a line such as "<kind> admob replay". Parameter names are dropped and
// values are joined in the order given. std::get throws when a value holds something other than a
// string, so numeric parameters would need handling here. A free function has no state of its own,
// hence the list at file level.
void RecordShowSuccess(Ads::BaseAdsMediation::ShowSuccess kind, const Ads::BaseAdsMediation::AnalyticsParameters& p) {
    std::string line = std::to_string(static_cast<int>(kind));
    for (const auto& parameter : p) line += " " + std::get<std::string>(parameter.value);
    s_showSuccesses.push_back(line);
}

TEST_F(AdmobAdsMediationTest, ImpressionsAreLoggedAsShowSuccessesUnderTheirPlacements) {
    using Kind = Ads::BaseAdsMediation::ShowSuccess;
    // Builds the expected line in the same format as RecordShowSuccess; the two must change
    // together.
    const auto line = [](Kind kind, const std::string& placement) {
        return std::to_string(static_cast<int>(kind)) + " admob " + placement;
    };
    // The list outlives a single test, so lines from an earlier run have to go first.
    s_showSuccesses.clear();
    Ads::BaseAdsMediation::SetShowSuccessSink(&RecordShowSuccess);
    adapter->Init();
    adapter->LoadInterstitial();
    adapter->ShowBanner(BannerPosition::Bottom, false);
    adapter->ShowMrec(BannerPosition::Center);
    adapter->ShowNativeOverlay(BannerPosition::Top, NativeOverlaySize::Small, {0, 0, 0, 1}, {1, 1, 1, 1});
    // Long enough for the three displayed formats to record impressions and for the interstitial
    // to load, which is then shown by itself and so comes last in the list.
    firebase.RunFor(2.0);
    ASSERT_TRUE(adapter->IsInterstitialAvailable());
    adapter->ShowInterstitial("replay");
    firebase.RunFor(1.0);
    // The sink belongs to the class and not to this adapter. Left in place, it would go on
    // recording the impressions of later tests.
    Ads::BaseAdsMediation::SetShowSuccessSink(nullptr);

    // Every AdMob banner impression counts as a collapsible banner's.
    const std::vector<std::string> expected{
        line(Kind::CollapsibleBanner, "default_banner"),
        line(Kind::Mrec, "default_mrec"),
        line(Kind::NativeOverlay, "default_native_overlay"),
        line(Kind::Inter, "replay"),
    };
    EXPECT_EQ(s_showSuccesses, expected);
}

}  // namespace
}  // namespace admob_ads_mediation_test
