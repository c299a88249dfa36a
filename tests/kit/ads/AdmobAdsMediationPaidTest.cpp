// Paid notifications of the AdMob adapter, end to end through the stand-in:
// the attribution record and the "ad_impression" event of each format.
#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "kit/ads/AdmobAdsMediation.h"
#include "kit/common/QVNMainThreadDispatcher.h"
#include "kit/mmp/AttributionTestRig.h"
#include "platform/admob/MobileAds.h"
#include "platform/admob/StandInSettings.h"

namespace admob_ads_mediation_paid_test {
namespace {

using QuorvaneFoundation::Ads::AdmobAdsMediation;
using QuorvaneFoundation::Ads::BannerPosition;
using QuorvaneFoundation::Ads::NativeOverlaySize;
using testrig::AttributionRig;
using Json = AttributionRig::Json;

// Shows one advert per format through the adapter, lets the simulated frames run, and reads back
// what was written for attribution and for analytics. Each case supplies its own show call; the
// loop does the rest in a fixed order: services, advert settings and unit ids first, then the
// adapter and its Init, then the show. The waits between these steps matter, because loads and
// paid notifications arrive while time runs and not inside the calls.
TEST(AdmobAdsMediationPaid, EachFormatPaysIntoAttributionAndAnalyticsWithItsPlacement) {
    struct Case {
        const char* name;
        std::function<void(AdmobAdsMediation&, AttributionRig&)> show;
        const char* adFormat;  // null: attribution record only
        const char* placement;
    };
    const Case cases[] = {
        {"interstitial",
         [](AdmobAdsMediation& adapter, AttributionRig& rig) {
             adapter.LoadInterstitial();
             // An interstitial is loaded separately from its show, so the load gets a second to
             // answer before the show; the other two formats are shown in one call.
             rig.firebase.RunFor(1.0);
             adapter.ShowInterstitial("P");
         },
         "interstitial", "P"},
        {"mrec", [](AdmobAdsMediation& adapter, AttributionRig&) { adapter.ShowMrec(BannerPosition::Top); }, "banner",
         "default_banner"},
        {"native overlay",
         [](AdmobAdsMediation& adapter, AttributionRig&) {
             adapter.ShowNativeOverlay(BannerPosition::Bottom, NativeOverlaySize::Small, {0, 0, 0, 1}, {1, 1, 1, 1});
         },
         nullptr, nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // A new rig for each case, so the expected count of one record covers this format alone.
        AttributionRig rig;
        rig.StartServices();
        platform::admob::MobileAds::Reset();
        platform::admob::StandInSettings admob;
        // Amounts are in millionths of a currency unit: 1500 / 1,000,000 gives the 0.0015 expected
        // below.
        for (auto& format : admob.formats) format.paidMicros = 1500;
        admob.currency = "EUR";
        platform::admob::StandInSettings::Configure(admob);
        auto& settings = AttributionRig::Settings();
        settings.AndroidAdmobInterstitialId = "interstitial-unit";
        settings.AndroidAdmobMrecBannerId = "mrec-unit";
        settings.AndroidAdmobNativeOverlayId = "overlay-unit";
        QuorvaneFoundation::Common::QVNMainThreadDispatcher::Instance();

        AdmobAdsMediation adapter;
        adapter.Init();
        rig.firebase.RunFor(0.5);
        c.show(adapter, rig);
        rig.firebase.RunFor(2.0);

        const auto records = rig.AttributionLines("ad_revenue");
        ASSERT_EQ(records.size(), 1u);
        EXPECT_EQ(records[0]["source"], "admob_sdk");
        EXPECT_EQ(records[0]["revenue"], 0.0015);
        EXPECT_EQ(records[0]["currency"], "EUR");
        const auto events = rig.AnalyticsLines("ad_impression");
        // A null format marks the native overlay, whose payment reaches attribution without an
        // analytics event.
        if (!c.adFormat) {
            EXPECT_TRUE(events.empty());
            continue;
        }
        ASSERT_EQ(events.size(), 1u);
        // The parameters are an array of name and value pairs, so their order is compared too. The
        // MREC is reported as a plain banner, in both its format and its placement.
        const Json expected = Json::array({Json::array({"ad_platform", "Admob"}), Json::array({"ad_format", c.adFormat}),
                                           Json::array({"value", 0.0015}), Json::array({"currency", "EUR"}),
                                           Json::array({"placement", c.placement})});
        EXPECT_EQ(events[0]["params"], expected);
        platform::admob::MobileAds::Reset();
    }
}

}  // namespace
}  // namespace admob_ads_mediation_paid_test
