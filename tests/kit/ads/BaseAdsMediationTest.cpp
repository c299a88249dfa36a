/*
 * Drives the shared adapter base through a scripted adapter, then checks the dummy adapter, the
 * banner appearance value and the adapter factory. Calls go straight to the adapter with no scene
 * running, and results are read as soon as each call returns. Show-success reports travel through
 * a process-wide sink into a static vector, so the test that reads them clears the vector and
 * installs the sink first. Screen density, sink and factory makers all outlive a single adapter,
 * which is why the fixture's destructor puts them back after each test.
 */
#include <gtest/gtest.h>

#include <stdexcept>
#include <string>
#include <vector>

#include "engine/Input.h"
#include "kit/ads/AdsMediationFactory.h"
#include "kit/ads/BannerAppearance.h"
#include "kit/ads/DummyAdsMediation.h"
#include "kit/ads/impl/NoFillAdsMediation.h"
#include "kit/ads/ScriptedAdsMediation.h"
#include "kit/util/PlatformUtil.h"

namespace base_ads_mediation_test {
namespace {

namespace Impl = QuorvaneFoundation::Ads::Impl;
using QuorvaneFoundation::Ads::AdsMediationFactory;
using QuorvaneFoundation::Ads::BannerAppearance;
using QuorvaneFoundation::Ads::BannerPosition;
using QuorvaneFoundation::Ads::BaseAdsMediation;
using QuorvaneFoundation::Ads::DummyAdsMediation;
using QuorvaneFoundation::Ads::NativeOverlaySize;
using QuorvaneFoundation::Ads::NativeOverlayTemplateName;
using QuorvaneFoundation::Util::PlatformUtil;
using testrig::ScriptedAdsMediation;

// Restores the screen density and the show-success sink a test changed.
class AdapterContract : public ::testing::Test {
protected:
    // Width and height are passed back unchanged; only the density returns to 160, where the
    // device scale is 1. The factory is reset as well, because one test installs its own makers
    // and they would otherwise carry over.
    ~AdapterContract() override {
        engine::Screen::Set(engine::Screen::width(), engine::Screen::height(), 160.0f);
        BaseAdsMediation::SetShowSuccessSink(nullptr);
        AdsMediationFactory::Reset();
    }

    // Holds its own copies of the strings, since the sink receives the parameters only by
    // reference.
    struct Logged {
        BaseAdsMediation::ShowSuccess kind;
        std::string platform, placement;
    };
    // Static because the static Sink has no fixture object to write to. Entries therefore survive
    // from one test to the next in the same process until someone clears them.
    static inline std::vector<Logged> logged;
    // Reads the parameters by position, platform first, which relies on the order the first test
    // pins down. A failed ASSERT only leaves this function: the report is not stored, so the
    // caller's size check fails too.
    static void Sink(BaseAdsMediation::ShowSuccess kind, const BaseAdsMediation::AnalyticsParameters& parameters) {
        ASSERT_EQ(parameters.size(), 2u);
        logged.push_back({kind, std::get<std::string>(parameters[0].value), std::get<std::string>(parameters[1].value)});
    }
};

TEST_F(AdapterContract, GatherAdShowParametersNamesThePlatformThenThePlacement) {
    ScriptedAdsMediation admob("admob");
    // The empty placement must still produce a second parameter with an empty value; dropping it
    // would break code that reads by position.
    for (std::string placement : {"win_bonus", ""}) {
        auto parameters = admob.GatherAdShowParameters(placement);
        ASSERT_EQ(parameters.size(), 2u);
        EXPECT_EQ(parameters[0].Name, "ad_platform");
        EXPECT_EQ(std::get<std::string>(parameters[0].value), "admob");
        EXPECT_EQ(parameters[1].Name, "placement");
        EXPECT_EQ(std::get<std::string>(parameters[1].value), placement);
    }
}

// Each format keeps its own current placement. The show calls set it and the log call that follows
// reads it, so the show has to come first; formats that were never shown fall back to a default
// name.
TEST_F(AdapterContract, ShowSuccessLogsTheCurrentPlacementOfItsFormat) {
    logged.clear();
    BaseAdsMediation::SetShowSuccessSink(&Sink);
    ScriptedAdsMediation levelPlay("ironSource");
    levelPlay.LogBannerShowSuccessEvent();  // no banner placement was ever set
    levelPlay.LogCollapsibleBannerShowSuccessEvent();
    levelPlay.LogMrecShowSuccessEvent();
    levelPlay.LogNativeOverlayShowSuccess();
    levelPlay.ShowInterstitial("replay");
    levelPlay.LogInterShowSuccessEvent();
    levelPlay.ShowRewardedAds("sort");
    levelPlay.LogRewardedShowSuccessEvent();
    levelPlay.ShowRewardedInterstitial("bonus");
    levelPlay.LogRewardedInterShowSuccessEvent();
    levelPlay.ShowAoa("loading");
    levelPlay.LogAoaShowSuccessEvent();

    using K = BaseAdsMediation::ShowSuccess;
    // Listed in the order of the log calls above. The collapsible banner has no default of its own
    // and shares the banner's.
    const std::vector<std::pair<K, std::string>> expected = {
        {K::Banner, "default_banner"}, {K::CollapsibleBanner, "default_banner"}, {K::Mrec, "default_mrec"},
        {K::NativeOverlay, "default_native_overlay"}, {K::Inter, "replay"}, {K::Rewarded, "sort"},
        {K::RewardedInter, "bonus"}, {K::Aoa, "loading"},
    };
    // Must be an ASSERT: the loop below indexes logged by the length of expected and would run
    // past its end if a report were absent.
    ASSERT_EQ(logged.size(), expected.size());
    for (std::size_t i = 0; i < expected.size(); ++i) {
        EXPECT_EQ(logged[i].kind, expected[i].first) << i;
        EXPECT_EQ(logged[i].placement, expected[i].second) << i;
        EXPECT_EQ(logged[i].platform, "ironSource") << i;
    }
}

TEST_F(AdapterContract, StartsWithNoNetworkAndSizesInDevicePixels) {
    engine::Screen::Set(1080, 1920, 420.0f);  // a 2.625x phone
    ScriptedAdsMediation adapter("admob");
    EXPECT_EQ(PlatformUtil::getDpi(), 420);
    // The scale is the density divided by 160, so 420 / 160 = 2.625.
    EXPECT_FLOAT_EQ(PlatformUtil::GetDeviceScale(), 2.625f);
    // Nominal sizes times the scale: 50 gives 131.25, 250 gives 656.25 and 300 gives 787.5, with
    // no rounding to whole pixels.
    EXPECT_FLOAT_EQ(adapter.BannerHeightInPixels(), 50 * 2.625f);
    EXPECT_FLOAT_EQ(adapter.MrecHeightInPixels(), 250 * 2.625f);
    EXPECT_FLOAT_EQ(adapter.MrecWidthInPixels(), 300 * 2.625f);
    // Before any load the name is the word none, not an empty string, and the ad value is 0.
    EXPECT_EQ(adapter.LoadedInterstitialNetworkName(), "none");
    EXPECT_EQ(adapter.LoadedRewardedNetworkName(), "none");
    EXPECT_EQ(adapter.LoadedInterstitialAdValue(), 0);
    EXPECT_EQ(adapter.CurrentBannerPosition(), BannerPosition::Top);
    // Tells truncation from rounding, which would give 101.
    engine::Screen::Set(1080, 1920, 100.9f);
    EXPECT_EQ(PlatformUtil::getDpi(), 100) << "truncated";
}

TEST_F(AdapterContract, EventsCallSubscribersInOrderAndRemoveByIdentity) {
    ScriptedAdsMediation adapter("ironSource");
    adapter.InterstitialClosed();  // nobody listens: nothing happens
    std::vector<std::string> heard;
    // Two objects of one type with the same method, so their delegates differ only in the object
    // they are bound to.
    struct Listener {
        std::vector<std::string>* heard;
        std::string name;
        void OnLoaded(std::string network) { heard->push_back(name + ":" + network); }
    } first{&heard, "first"}, second{&heard, "second"};
    adapter.OnInterstitialLoaded().Add({&first, &Listener::OnLoaded});
    adapter.OnInterstitialLoaded().Add({&second, &Listener::OnLoaded});
    // One call does two things: it raises the event with the network name and stores that name for
    // LoadedInterstitialNetworkName.
    adapter.InterstitialLoaded("vungle");
    EXPECT_EQ(heard, (std::vector<std::string>{"first:vungle", "second:vungle"}));
    EXPECT_EQ(adapter.LoadedInterstitialNetworkName(), "vungle");

    // Remove is given a newly built delegate and still finds the old one, as equality means same
    // object and same method. It returns whether something was removed, so the repeat gives false,
    // and the second listener stays subscribed.
    EXPECT_TRUE(adapter.OnInterstitialLoaded().Remove({&first, &Listener::OnLoaded}));
    EXPECT_FALSE(adapter.OnInterstitialLoaded().Remove({&first, &Listener::OnLoaded}));
    heard.clear();
    adapter.InterstitialLoaded("applovin");
    EXPECT_EQ(heard, (std::vector<std::string>{"second:applovin"}));
}

TEST_F(AdapterContract, DummyDoesNothingButRefusesAnAppOpenShow) {
    DummyAdsMediation dummy;
    EXPECT_EQ(dummy.AdPlatform(), "dummy");
    // These calls carry no expectations; the test would fail only if one of them threw.
    dummy.Init();
    dummy.InitInterstitial();
    dummy.LoadInterstitial();
    dummy.ShowInterstitial("x");
    dummy.LoadRewardedAds();
    dummy.ShowRewardedAds("x");
    dummy.LoadAoa();
    dummy.ShowBanner(BannerPosition::Bottom, true);
    dummy.ShowMrec(10, 20);
    // Joined with OR, so a single format claiming to be available fails the check.
    EXPECT_FALSE(dummy.IsInterstitialAvailable() || dummy.IsRewardedAdsAvailable() ||
                 dummy.IsRewardedInterstitialAvailable() || dummy.IsAoaAvailable());
    // The app-open show is the exception to doing nothing: it throws, so a caller must check
    // IsAoaAvailable before showing on this adapter.
    EXPECT_THROW(dummy.ShowAoa("loading"), std::logic_error);
}

TEST_F(AdapterContract, AppearanceConstructors) {
    // Any distinct address will do, because the test only compares the owner pointer and never
    // reads through it.
    const auto* owner = reinterpret_cast<BannerAppearance::Owner>(&logged);
    // With a named position the custom coordinates stay at zero.
    BannerAppearance banner(owner, BannerPosition::Bottom, true, true);
    EXPECT_EQ(banner.position, BannerPosition::Bottom);
    EXPECT_EQ(banner.CustomPosition(), glm::ivec2(0, 0));
    EXPECT_TRUE(banner.showCollapsibleBanner);

    // Passing coordinates instead of a named position is what selects Custom; the caller does not
    // set it separately.
    BannerAppearance custom(owner, glm::ivec2(40, 900), false, true);
    EXPECT_EQ(custom.position, BannerPosition::Custom);
    EXPECT_EQ(custom.CustomPosition(), glm::ivec2(40, 900));

    glm::vec4 background(0.1f, 0.2f, 0.3f, 1.0f), text(1.0f, 1.0f, 1.0f, 0.5f);
    // The native overlay form takes a size and two colours, and leaves the collapsible flag off.
    BannerAppearance overlay(owner, BannerPosition::Center, NativeOverlaySize::Medium, background, text, true);
    EXPECT_EQ(overlay.ownerObject, owner);
    EXPECT_EQ(overlay.ctaBackgroundColor, background);
    EXPECT_EQ(overlay.ctaTextColor, text);
    EXPECT_FALSE(overlay.showCollapsibleBanner);
    EXPECT_EQ(NativeOverlayTemplateName(overlay.size), "medium");
    EXPECT_EQ(NativeOverlayTemplateName(NativeOverlaySize::Small), "small");
}

TEST_F(AdapterContract, FactoryMakesTheInstalledAdaptersOrNoFillOnes) {
    auto primary = AdsMediationFactory::MakePrimary();
    auto admob = AdsMediationFactory::MakeAdmob();
    // With nothing installed the factory hands out no-fill adapters, which still report the
    // platform name of the network they stand for.
    ASSERT_NE(dynamic_cast<Impl::NoFillAdsMediation*>(primary.get()), nullptr);
    EXPECT_EQ(primary->AdPlatform(), "ironSource");
    EXPECT_EQ(admob->AdPlatform(), "admob");

    // A no-fill network answers every load with a failure, every show with a display failure.
    int failures = 0;
    // The address of failures serves as the delegate's identity, and the lambda holds a copy of
    // that pointer. The same callback goes on two events, so one counter sums both.
    auto count = BaseAdsMediation::Event::Callback::FromLambda(&failures, [p = &failures] { ++*p; });
    primary->OnInterstitialLoadFailed().Add(count);
    primary->OnRewardedDisplayFailed().Add(count);
    primary->LoadInterstitial();
    primary->ShowRewardedAds("sort");
    // One failed load plus one failed show, both raised inside the calls, since nothing is run in
    // between.
    EXPECT_EQ(failures, 2);

    // A null maker means the default for that slot, so one adapter can be replaced while the other
    // stays a no-fill one.
    AdsMediationFactory::Install({.makePrimary = [] { return std::make_unique<ScriptedAdsMediation>("scripted"); },
                                  .makeAdmob = nullptr});
    EXPECT_EQ(AdsMediationFactory::MakePrimary()->AdPlatform(), "scripted");
    EXPECT_EQ(AdsMediationFactory::MakeAdmob()->AdPlatform(), "admob");
}

}  // namespace
}  // namespace base_ads_mediation_test
