// The simulated AdMob network as an adapter meets it: the sandbox section,
// full-screen adverts, banner views and native overlays.
#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "engine/GameObject.h"
#include "engine/ui/Button.h"
#include "platform/admob/AdPlaceholders.h"
#include "platform/admob/BannerView.h"
#include "platform/admob/FullScreenAd.h"
#include "platform/admob/NativeOverlayAd.h"
#include "platform/admob/AdmobStandInRig.h"

namespace admob_stand_in_test {
namespace {

using platform::admob::AdChoicesPlacement;
using platform::admob::AdError;
using platform::admob::AdFormat;
using platform::admob::AdPlaceholders;
using platform::admob::AdPosition;
using platform::admob::AdRequest;
using platform::admob::AdSize;
using platform::admob::AdValue;
using platform::admob::BannerView;
using platform::admob::FullScreenAd;
using platform::admob::InitializationStatus;
using platform::admob::MediaAspectRatio;
using platform::admob::MobileAds;
using platform::admob::NativeAdOptions;
using platform::admob::NativeOverlayAd;
using platform::admob::NativeTemplateStyle;
using platform::admob::Reward;
using platform::admob::StandInSettings;
using Outcome = StandInSettings::Outcome;

// Sets only the template id; the other style fields keep their defaults.
NativeTemplateStyle Template(const char* id) {
    NativeTemplateStyle style;
    style.TemplateId = id;
    return style;
}

class AdmobStandInTest : public AdmobStandInRig {
protected:
    // Loads one full-screen advert and runs until it answers.
    std::shared_ptr<FullScreenAd> LoadFullScreen(AdFormat format, std::optional<AdError>* error = nullptr) {
        std::shared_ptr<FullScreenAd> loaded;
        // Kept apart from the advert because a failed load also leaves the pointer empty. Without
        // the flag, no answer at all would look like a refusal.
        bool answered = false;
        FullScreenAd::Load(format, "unit", AdRequest{}, [&](std::shared_ptr<FullScreenAd> ad, std::optional<AdError> e) {
            answered = true;
            loaded = std::move(ad);
            if (error) *error = e;
        });
        // Waits just past the timeout latency, so that even a load scripted to time out has
        // answered.
        Run(StandInSettings::Current().timeoutLatency + 0.1);
        EXPECT_TRUE(answered);
        return loaded;
    }

    // Subscribes to everything an advert reports, in one list.
    void Watch(FullScreenAd& ad) {
        // Handlers are assigned, so watching an advert again replaces the earlier ones. Entries
        // are added in the order they fire, which lets a test compare order and number in one
        // check.
        ad.OnAdImpressionRecorded = [this] { seen.push_back("impression"); };
        ad.OnAdPaid = [this](const AdValue& v) { seen.push_back("paid " + std::to_string(v.Value) + " " + v.CurrencyCode); };
        ad.OnAdFullScreenContentClosed = [this] { seen.push_back("closed"); };
        ad.OnAdFullScreenContentFailed = [this](const AdError&) { seen.push_back("failed"); };
    }

    std::vector<std::string> seen;
};

TEST_F(AdmobStandInTest, TheSandboxSetsEachFormatOverTheSharedValuesAndRefusesBadOnesWithOneLineEach) {
    // A key with a format's name in front wins over the shared key for that format alone. Here the
    // shared fill is 0.25 but app open gets 0, and the shared paid value is 2500 but MREC gets
    // 9000. Banner has no paid value of its own and so reads 2500.
    UseSandbox(R"({"admob": {"fill": 0.25, "app_open_fill": 0, "banner_outcomes": ["no_fill", "fill"],
                             "paid_micros": 2500, "mrec_paid_micros": 9000, "currency": "EUR",
                             "calling_thread": "main", "initialization_completes": false}})");
    StandInSettings s = StandInSettings::Current();
    EXPECT_EQ(s.For(AdFormat::Interstitial).fill, 0.25);
    EXPECT_EQ(s.For(AdFormat::AppOpen).fill, 0.0);
    EXPECT_EQ(s.For(AdFormat::Banner).outcomes, (std::vector<Outcome>{Outcome::NoFill, Outcome::Fill}));
    EXPECT_EQ(s.For(AdFormat::Banner).paidMicros, 2500);
    EXPECT_EQ(s.For(AdFormat::Mrec).paidMicros, 9000);
    EXPECT_EQ(s.currency, "EUR");
    EXPECT_EQ(s.callingThread, platform::standin::StandInBackend::Thread::Main);
    EXPECT_FALSE(s.initializationCompletes);
    // The text after the check is evaluated only on failure, so front() is never called on an
    // empty list.
    EXPECT_TRUE(faults.empty()) << faults.front();

    const StandInSettings healthy;
    struct Case {
        const char* section;
        const char* named;  // what the one line must name
    };
    // Each section holds a single mistake: a value out of range, a word that is not accepted, or a
    // misspelled key.
    const Case cases[] = {
        {R"({"fill": 1.5})", "fill"},
        {R"({"paid_micros": -3})", "paid_micros"},
        {R"({"interstitial_paid_micros": 5000000000000})", "interstitial_paid_micros"},
        {R"({"currency": "euro"})", "euro"},
        {R"({"rewarded_outcomes": ["fill", "explode"]})", "rewarded_outcomes"},
        {R"({"calling_thread": "ui"})", "calling_thread"},
        {R"({"load_latncy": 2})", "load_latncy"},
    };
    for (const Case& c : cases) {
        // Cleared for each case so that the count below belongs to this section alone.
        faults.clear();
        UseSandbox(std::string(R"({"admob": )") + c.section + "}");
        s = StandInSettings::Current();
        ASSERT_EQ(faults.size(), 1u) << c.section;
        EXPECT_NE(faults[0].find(c.named), std::string::npos) << faults[0];
        // A refused value falls back to the default. These checks also show that a new sandbox
        // replaces the previous one, as nothing set by an earlier section may remain.
        EXPECT_EQ(s.For(AdFormat::Interstitial).fill, healthy.For(AdFormat::Interstitial).fill) << c.section;
        EXPECT_EQ(s.For(AdFormat::Interstitial).paidMicros, healthy.For(AdFormat::Interstitial).paidMicros);
        EXPECT_EQ(s.currency, healthy.currency);
        // One unknown word discards the whole list: "fill" is valid in the rewarded case, yet it
        // is not kept.
        EXPECT_TRUE(s.For(AdFormat::Rewarded).outcomes.empty());
    }
}

TEST_F(AdmobStandInTest, InitialisationAnswersOnceAfterItsLatencyOrNeverWithOneWarning) {
    int completed = 0;
    std::thread::id thread;
    MobileAds::Initialize([&](const InitializationStatus& status) {
        EXPECT_TRUE(status.Ready);
        thread = std::this_thread::get_id();
        ++completed;
    });
    // The answer must come after 0.2 seconds and by 0.4, which brackets the default latency
    // without naming it.
    Run(0.2);
    EXPECT_EQ(completed, 0);
    Run(0.2);
    EXPECT_EQ(completed, 1);
    EXPECT_TRUE(MobileAds::IsInitialized());
    EXPECT_NE(thread, std::this_thread::get_id()) << "answers on the network's own thread by default";

    // Forgets the first initialisation. Otherwise IsInitialized would still be true from it and
    // the last checks would prove nothing.
    MobileAds::Reset();
    UseSandbox(R"({"admob": {"initialization_completes": false}})");
    MobileAds::Initialize([&](const InitializationStatus&) { ++completed; });
    // Long enough to show that the callback stays silent and that the warning is not repeated. The
    // count of 1 is still the first answer.
    Run(30);
    EXPECT_EQ(completed, 1);
    EXPECT_FALSE(MobileAds::IsInitialized());
    EXPECT_EQ(faults.size(), 1u);
}

TEST_F(AdmobStandInTest, AShownAdvertRecordsItsImpressionAndPaidValueAndWaitsForItsClose) {
    UseSandbox(R"({"admob": {"interstitial_paid_micros": 1500, "currency": "EUR"}})");
    auto ad = LoadFullScreen(AdFormat::Interstitial);
    ASSERT_TRUE(ad);
    Watch(*ad);
    EXPECT_TRUE(ad->CanShowAd());
    ad->Show();
    EXPECT_EQ(FullScreenAd::Showing(), ad);
    // This sandbox sets no time for closing, so after a minute the advert is still up and has
    // recorded its impression and payment once each.
    Run(60);
    EXPECT_EQ(seen, (std::vector<std::string>{"impression", "paid 1500 EUR"})) << "stays up until closed";
    // The scene has to run a little before the close is reported.
    ad->Close();
    Run(0.05);
    EXPECT_EQ(seen.back(), "closed");
    EXPECT_EQ(FullScreenAd::Showing(), nullptr);

    seen.clear();
    // A shown advert is used up. The second Show reports a failure and adds no impression or
    // payment.
    ad->Show();  // once only
    Run(0.05);
    EXPECT_EQ(seen, std::vector<std::string>{"failed"});
}

TEST_F(AdmobStandInTest, ScriptedOutcomesComeFirstThenTheFillRateDecides) {
    // Each load takes the next scripted outcome. Loads one to four follow the list, and the fifth
    // finds it used up and falls back to the fill rate, which at 0 means no advert.
    UseSandbox(R"({"admob": {"app_open_outcomes": ["no_fill", "timeout", "display_failed", "fill"],
                             "app_open_fill": 0, "close_after": 1}})");
    struct Step {
        bool fills;
        int errorCode;
        // A display failure still loads an advert and fails only when it is shown, so it needs a
        // flag besides the load result.
        bool showFails;
    };
    const Step steps[] = {
        {false, AdError::kNoFill, false},       {false, AdError::kNetworkError, false},
        {true, 0, true},                        {true, 0, false},
        {false, AdError::kNoFill, false},  // the script is used up, fill 0
    };
    for (const Step& step : steps) {
        SCOPED_TRACE(&step - steps);
        // Declared inside the loop, so an error from an earlier step cannot pass for this one.
        std::optional<AdError> error;
        auto ad = LoadFullScreen(AdFormat::AppOpen, &error);
        ASSERT_EQ(static_cast<bool>(ad), step.fills);
        if (!ad) {
            ASSERT_TRUE(error);
            EXPECT_EQ(error->Code, step.errorCode);
            continue;
        }
        seen.clear();
        Watch(*ad);
        ad->Show();
        // Longer than the one second after which the advert closes itself, so the close is in the
        // list too.
        Run(1.5);
        if (step.showFails) EXPECT_EQ(seen, std::vector<std::string>{"failed"});
        else EXPECT_EQ(seen, (std::vector<std::string>{"impression", "paid 1500 USD", "closed"}));
    }
}

TEST_F(AdmobStandInTest, ARewardNeedsTheWholeWatchAndAnEmptyAdUnitFailsAtOnce) {
    UseSandbox(R"({"admob": {"reward_after": 5, "calling_thread": "main"}})");
    // The reward is due after 5 seconds of watching: closing at 6 earns one, closing at 2 earns
    // none.
    for (const double closeAt : {6.0, 2.0}) {
        auto ad = LoadFullScreen(AdFormat::Rewarded);
        ASSERT_TRUE(ad);
        int rewards = 0;
        std::thread::id thread;
        ad->Show([&](const Reward&) {
            ++rewards;
            thread = std::this_thread::get_id();
        });
        Run(closeAt);
        ad->Close();
        // Time goes on well past the 5 seconds after the close, so a reward that was still
        // pending, or given twice, would show up.
        Run(10);
        EXPECT_EQ(rewards, closeAt > 5 ? 1 : 0) << closeAt;
        if (rewards) {
            EXPECT_EQ(thread, std::this_thread::get_id()) << "calling_thread main";
        }
    }

    std::optional<AdError> error;
    FullScreenAd::Load(AdFormat::Interstitial, "", AdRequest{},
                       [&](std::shared_ptr<FullScreenAd> ad, std::optional<AdError> e) {
                           EXPECT_FALSE(ad);
                           error = e;
                       });
    // The error arrives through the callback, so the scene runs briefly before it is read.
    Run(0.05);
    ASSERT_TRUE(error);
    EXPECT_EQ(error->Code, AdError::kInvalidRequest);
}

TEST_F(AdmobStandInTest, ABannerRecordsOneImpressionPerLoadWhileVisibleAndACollapsibleOneComesUpExpanded) {
    // Density 480 over the base of 160 gives scale 3, so the 320 by 50 banner measures 960 by 150
    // pixels.
    engine::Screen::Set(1080, 1920, 480.0f);  // device scale 3
    auto view = BannerView::Create("unit", AdSize::Banner(), AdPosition::Bottom);
    int loaded = 0, impressions = 0;
    view->OnBannerAdLoaded = [&] { ++loaded; };
    view->OnAdImpressionRecorded = [&] { ++impressions; };
    EXPECT_EQ(view->GetHeightInPixels(), 150.0f);
    EXPECT_EQ(view->GetWidthInPixels(), 960.0f);

    // Hidden before the load, so the advert arrives without being seen. The impression must wait
    // for Show.
    view->Hide();
    view->LoadAd(AdRequest{{{"collapsible", "bottom"}}});
    Run(1);
    EXPECT_EQ(loaded, 1);
    EXPECT_EQ(impressions, 0) << "hidden";
    EXPECT_TRUE(view->IsExpanded());
    view->Show();
    // Showing a view that is already visible must not count the same load again.
    view->Show();
    Run(1);
    EXPECT_EQ(impressions, 1);
    view->Collapse();
    EXPECT_FALSE(view->IsExpanded());

    // A new load earns a new impression, as the view is still visible. This request has no
    // collapsible extra, so the banner does not come up expanded.
    view->LoadAd(AdRequest{});
    Run(1);
    EXPECT_EQ(impressions, 2);
    EXPECT_FALSE(view->IsExpanded());
    ASSERT_EQ(view->Requests().size(), 2u);
    EXPECT_EQ(view->Requests()[0].Extra("collapsible"), "bottom");
    EXPECT_FALSE(view->Requests()[1].HasExtra("collapsible"));

    // Destroyed while the load is still on its way. The count stays at 2, from the two earlier
    // loads.
    view->LoadAd(AdRequest{});
    view->Destroy();
    Run(1);
    EXPECT_EQ(loaded, 2) << "nothing reaches a destroyed view";
    EXPECT_TRUE(BannerView::LiveViews().empty());
}

TEST_F(AdmobStandInTest, ABannerSizeOfZeroOrBeyondTheScreenIsFittedWithOneWarning) {
    struct Case {
        AdSize asked;
        AdSize got;
        std::size_t warnings;
    };
    // The rig's density makes units equal to pixels, so the limits are 1080 by 1920. A zero width
    // falls back to the standard banner, while a side that is too long is cut to the screen and
    // the other side is kept.
    const Case cases[] = {
        {AdSize::MediumRectangle(), AdSize::MediumRectangle(), 0},
        {{0, 50}, AdSize::Banner(), 1},
        {{5000, 50}, {1080, 50}, 1},
        {{300, 99999}, {300, 1920}, 1},
    };
    for (const Case& c : cases) {
        faults.clear();
        auto view = BannerView::Create("unit", c.asked, 10, 20);
        EXPECT_EQ(view->Size(), c.got) << c.asked.Width << " x " << c.asked.Height;
        EXPECT_EQ(faults.size(), c.warnings);
        // Fitting the size leaves the requested position as it was.
        EXPECT_EQ(view->CustomPosition(), glm::ivec2(10, 20));
        view->Destroy();
    }
}

TEST_F(AdmobStandInTest, ANativeOverlayRendersWithAKnownTemplateAndRecordsOneImpression) {
    std::shared_ptr<NativeOverlayAd> overlay;
    NativeOverlayAd::Load("unit", AdRequest{}, NativeAdOptions{MediaAspectRatio::Landscape, AdChoicesPlacement::TopRight},
                          [&](std::shared_ptr<NativeOverlayAd> ad, std::optional<AdError>) { overlay = ad; });
    Run(1);
    ASSERT_TRUE(overlay);
    int impressions = 0;
    overlay->OnAdImpressionRecorded = [&] { ++impressions; };

    // An unknown template logs one fault and renders nothing, but the overlay stays usable for the
    // calls below.
    overlay->RenderTemplate(Template("large"), AdPosition::Bottom);
    EXPECT_FALSE(overlay->IsRendered());
    EXPECT_EQ(faults.size(), 1u);
    EXPECT_EQ(NativeOverlayAd::Visible(), nullptr);

    // Rendering again with another template replaces the first one. The advert is the same, so it
    // still counts one impression, and the refused template is not in the render count of 2.
    overlay->RenderTemplate(Template("small"), AdPosition::Bottom);
    overlay->RenderTemplate(Template("medium"), AdPosition::Top);
    Run(1);
    EXPECT_EQ(impressions, 1);
    EXPECT_EQ(overlay->RenderCount(), 2);
    EXPECT_EQ(overlay->GetTemplateHeightInPixels(), 300.0f);
    EXPECT_EQ(NativeOverlayAd::Visible(), overlay);
    overlay->Hide();
    EXPECT_EQ(NativeOverlayAd::Visible(), nullptr);
}

TEST_F(AdmobStandInTest, LoadedVisibleViewsAreDrawnAsPanelsAtTheirPlacesAndAnExpandedBannerCollapses) {
    auto banner = BannerView::Create("unit", AdSize::Banner(), AdPosition::Bottom);
    // The place the kit's MREC placement computes above a 50-unit bottom
    // banner with 10 units between: centred, top-left corner in units.
    auto mrec = BannerView::Create("unit", AdSize::MediumRectangle(), 390, 1920 - 50 - 250 - 10);
    banner->LoadAd(AdRequest{{{"collapsible", "bottom"}}});
    mrec->LoadAd(AdRequest{});
    Run(1);
    AdPlaceholders* panels = AdPlaceholders::Instance();
    ASSERT_TRUE(panels);
    EXPECT_EQ(panels->PanelCount(), 2u);

    const auto same = [](const engine::Rect& a, const engine::Rect& b) {
        return a.x == b.x && a.y == b.y && a.width == b.width && a.height == b.height;
    };
    // Panel rectangles are measured from the bottom left. The expanded banner is 250 high and
    // centred at (1080 - 320) / 2 = 380. The MREC's top offset of 1610 becomes 1920 - 1610 - 250 =
    // 60.
    EXPECT_TRUE(same(AdPlaceholders::PanelRect(*banner), {380, 0, 320, 250})) << "expanded, on the bottom edge";
    EXPECT_TRUE(same(AdPlaceholders::PanelRect(*mrec), {390, 60, 300, 250})) << "10 above the collapsed banner";
    // At three pixels a unit the same units stand three times as far in.
    engine::Screen::Set(1080, 1920, 480.0f);
    auto far = BannerView::Create("unit", AdSize::MediumRectangle(), 30, 40);
    // Everything is multiplied by 3: x is 90, the top offset 120 and the size 900 by 750, which
    // puts the bottom edge at 1920 - 120 - 750 = 1050.
    EXPECT_TRUE(same(AdPlaceholders::PanelRect(*far), {90, 1920 - 120 - 750, 900, 750}));
    far->Destroy();
    // Rectangles depend on the current density, so it goes back before the banner is measured
    // again.
    engine::Screen::Set(1080, 1920, 160.0f);

    engine::GameObject* collapse = panels->gameObject().FindChild("panel/Collapse");  // the banner's panel comes first
    ASSERT_TRUE(collapse);
    collapse->GetComponent<engine::Button>()->Press();
    EXPECT_FALSE(banner->IsExpanded());
    EXPECT_TRUE(same(AdPlaceholders::PanelRect(*banner), {380, 0, 320, 50}));

    mrec->Hide();
    banner->Destroy();
    // One view is hidden and the other destroyed. Both panels go once the scene has run.
    Run(0.1);
    EXPECT_EQ(panels->PanelCount(), 0u);
}

}  // namespace
}  // namespace admob_stand_in_test
