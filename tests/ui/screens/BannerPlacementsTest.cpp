// The banner-family placements as layouts carry them: the layout's values
// reach the placement before it first pushes, and bad values fail the build.
#include <gtest/gtest.h>

#include "engine/GameObject.h"
#include "kit/ads/AdsTestRig.h"
#include "kit/ads/impl/InternalHideMrecController.h"
#include "kit/common/QuorvaneConstants.h"
#include "ui/kit/LayoutBuilder.h"
#include "ui/screens/BannerPlacements.h"
#include "ui/screens/ShowHideBannerController.h"
#include "ui/screens/ShowMrecController.h"

namespace banner_placements_test {
namespace {

using GameDevelopmentKit::Scripts::LayoutBuilder;
using QuorvaneFoundation::Ads::BannerPosition;
using Constants = QuorvaneFoundation::Common::QuorvaneConstants;

// Follows the values from the JSON text into the components and on to the ad calls. The fields are
// checked first, while nothing has been pushed, then the popup is activated and the resulting
// banner and MREC calls are checked.
TEST(BannerPlacements, TheLayoutsValuesAreWhatThePlacementsPushWhenShown) {
    // Both switches are turned on in the rig's remote values, because the test expects an MREC and
    // a collapsible banner to be shown.
    testrig::AdsRig rig({{std::string(Constants::RC_MREC_ENABLED), true},
                         {std::string(Constants::RC_COLLAPSIBLE_BANNER_ENABLED), true}});
    BannerPlacements::RegisterLayoutComponents();
    // A second registration must leave the components buildable, so callers need not track whether
    // it was already done.
    BannerPlacements::RegisterLayoutComponents();  // idempotent
    engine::GameObject* root = LayoutBuilder::BuildFromText(R"({"name": "PopupWin",
        "components": [{"type": "ShowHideBannerController", "showOnEnabled": true, "position": "Bottom",
                        "showCollapsible": true},
                       {"type": "ShowMrecController", "showOnEnabled": true, "position": "Bottom",
                        "neighboringPadding": 24}],
        "children": [{"name": "Settings", "components": [{"type": "InternalHideMrecController"}]}]})",
                                                            "test");
    ASSERT_NE(root, nullptr);
    auto* banner = root->GetComponent<ShowHideBannerController>();
    auto* mrec = root->GetComponent<ShowMrecController>();
    ASSERT_TRUE(banner && mrec);
    EXPECT_TRUE(banner->ShowOnEnabled());
    EXPECT_EQ(banner->Position(), BannerPosition::Bottom);
    EXPECT_EQ(mrec->_neighboringPadding, 24);
    auto* hide = root->FindChild("Settings")->GetComponent<QuorvaneFoundation::Ads::Impl::InternalHideMrecController>();
    ASSERT_NE(hide, nullptr);
    // The Settings child gives no fields in the layout, so these two checks pin the defaults: not
    // shown on enable and a padding of 10.
    EXPECT_FALSE(hide->ShowOnEnabled());
    EXPECT_EQ(hide->_neighboringPadding, 10);

    // Must come before SetActive. It proves that building alone pushes nothing, so the appearance
    // counted below comes from the activation.
    EXPECT_TRUE(rig.ads->BannerAppearances().empty()) << "a popup is built hidden";
    root->SetActive(true);
    // An ASSERT, because the next line indexes the first element.
    ASSERT_EQ(rig.ads->BannerAppearances().size(), 1u);
    EXPECT_EQ(rig.ads->BannerAppearances()[0].position, BannerPosition::Bottom) << "not the default Top";
    EXPECT_EQ(rig.admob->Count("ShowBanner:Bottom:collapsible"), 1) << "from day 0 a collapsible banner is wished";
    EXPECT_EQ(rig.admob->Count("ShowMrec:390,1596"), 1) << "beside the banner, 24 units up";
}

// One bad field must reject the whole layout: the builder returns null, logs a single error and
// leaves no banner appearance behind.
TEST(BannerPlacements, ABadValueFailsTheWholeLayoutWithOneError) {
    testrig::AdsRig rig;
    BannerPlacements::RegisterLayoutComponents();
    // Each entry breaks one rule: a position name that does not exist, the position Custom, which
    // ShowMrecController does not take from a layout, a fractional padding and a string where a
    // bool belongs.
    for (const char* component : {R"({"type": "ShowHideBannerController", "position": "Bottom-ish"})",
                                  R"({"type": "ShowMrecController", "position": "Custom"})",
                                  R"({"type": "ShowMrecController", "neighboringPadding": 2.5})",
                                  R"({"type": "ShowHideBannerController", "showOnEnabled": "yes"})"}) {
        SCOPED_TRACE(component);
        // The rig lives through the whole loop, so errors add up; the difference from this count
        // isolates the current component.
        const int before = rig.firebase.CountLogs(engine::LogLevel::Error, "test");
        engine::GameObject* root =
            LayoutBuilder::BuildFromText(std::string(R"({"name": "Hud", "components": [)") + component + "]}", "test");
        EXPECT_EQ(root, nullptr);
        EXPECT_EQ(rig.firebase.CountLogs(engine::LogLevel::Error, "test") - before, 1);
    }
    EXPECT_TRUE(rig.ads->BannerAppearances().empty());
}

}  // namespace
}  // namespace banner_placements_test
