// The banner family as the game's screens carry it: the shipped layouts put
// a bottom banner on the HUD, an MREC in the banner's place on the win and
// failed popups, and a small native overlay in its place on the settings;
// and the HUD stands its booster bar on the banner, following the height
// the advert controller publishes.

#include <gtest/gtest.h>

#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "engine/Camera.h"
#include "engine/GameObject.h"
#include "engine/Input.h"
#include "engine/ui/CanvasMapping.h"
#include "engine/ui/RectTransform.h"
#include "gameplay/GameCamera.h"
#include "kit/ads/AdsTestRig.h"
#include "kit/common/QuorvaneConstants.h"
#include "ui/screens/GameCanvas.h"
#include "ui/screens/PopupFailed.h"
#include "ui/screens/PopupSetting.h"
#include "ui/screens/PopupWin.h"

namespace screen_advert_placements_test {
namespace {

using GameDevelopmentKit::Scripts::BaseBox;
using QuorvaneFoundation::Ads::BannerAppearance;
using QuorvaneFoundation::Ads::BannerPosition;
using Constants = QuorvaneFoundation::Common::QuorvaneConstants;

// A phone screen where a layout unit is not a pixel (720 x 1280 at 320 dpi:
// two pixels a unit of the adverts, two thirds of a pixel a layout unit), so
// pixels and units cannot be mixed up unnoticed.
class PhoneScreen {
public:
    PhoneScreen(int width, int height, float dpi) { engine::Screen::Set(width, height, dpi); }
    ~PhoneScreen() { engine::Screen::Set(width_, height_, dpi_); }

private:
    int width_ = engine::Screen::width(), height_ = engine::Screen::height();
    float dpi_ = engine::Screen::dpi();
};

struct ScreenCase {
    const char* name;
    std::function<BaseBox*()> instance;
    // The top of each stack while the screen shows; null for none.
    std::optional<BannerAppearance> banner, mrec, overlay;
    // What reached the adapters.
    std::vector<std::string> levelPlayCalls, admobCalls;
};

void PrintTo(const ScreenCase& c, std::ostream* os) { *os << c.name; }

BannerAppearance Wish(BannerPosition position, bool shown) { return {nullptr, position, shown, false}; }

// The banner-family requests among an adapter's calls.
std::vector<std::string> PlacementCalls(const testrig::ScriptedAdsMediation& adapter) {
    std::vector<std::string> placed;
    for (const std::string& call : adapter.Calls())
        for (const char* kind : {"ShowBanner", "HideBanner", "ShowMrec", "HideMrec", "ShowNativeOverlay",
                                 "HideNativeOverlay"})
            if (call.rfind(kind, 0) == 0) placed.push_back(call);
    return placed;
}

class ScreenAdvertPlacements : public ::testing::TestWithParam<ScreenCase> {};

TEST_P(ScreenAdvertPlacements, TheShippedLayoutHoldsItsAdvertsWhileShownAndDropsThemWhenClosed) {
    const ScreenCase& c = GetParam();
    testrig::AdsRig rig({{std::string(Constants::RC_MREC_ENABLED), true},
                         {std::string(Constants::RC_COLLAPSIBLE_BANNER_ENABLED), true}});
    BaseBox* screen = c.instance();
    ASSERT_NE(screen, nullptr) << "the layout does not build";
    EXPECT_TRUE(rig.ads->BannerAppearances().empty() && rig.ads->MrecAppearances().empty() &&
                rig.ads->NativeOverlayAppearances().empty())
        << "a screen is built hidden and wishes for nothing";
    rig.ClearRequests();

    screen->Show();
    rig.firebase.RunFor(0.5);
    const auto top = [](const std::vector<BannerAppearance>& stack) {
        return stack.empty() ? std::optional<BannerAppearance>{} : std::optional<BannerAppearance>{stack.back()};
    };
    const auto same = [](const std::optional<BannerAppearance>& a, const std::optional<BannerAppearance>& b) {
        if (a.has_value() != b.has_value()) return false;
        return !a || (a->position == b->position && a->isShown == b->isShown);
    };
    EXPECT_TRUE(same(top(rig.ads->BannerAppearances()), c.banner)) << "banner";
    EXPECT_TRUE(same(top(rig.ads->MrecAppearances()), c.mrec)) << "MREC";
    EXPECT_TRUE(same(top(rig.ads->NativeOverlayAppearances()), c.overlay)) << "native overlay";
    if (c.banner) {
        EXPECT_EQ(top(rig.ads->BannerAppearances())->ownerObject, &screen->gameObject());
    }
    EXPECT_EQ(PlacementCalls(*rig.levelPlay), c.levelPlayCalls);
    EXPECT_EQ(PlacementCalls(*rig.admob), c.admobCalls);

    screen->Close();
    rig.firebase.RunFor(1.0);
    EXPECT_FALSE(screen->gameObject().activeSelf());
    EXPECT_TRUE(rig.ads->BannerAppearances().empty() && rig.ads->MrecAppearances().empty() &&
                rig.ads->NativeOverlayAppearances().empty())
        << "a closed screen leaves no wish behind";
}

const ScreenCase kScreens[] = {
    // Play: the banner at the bottom, never collapsible (expanded, it would
    // cover the lower lot).
    {"GameCanvas", [] { return GameCanvas::Instance(); }, Wish(BannerPosition::Bottom, true), {}, {}, {},
     {"ShowBanner:Bottom:plain"}},
    // The result popups put an MREC where the banner was.
    {"PopupWin", [] { return PopupWin::Instance(); }, Wish(BannerPosition::Bottom, false),
     Wish(BannerPosition::Bottom, true), {}, {}, {"ShowMrec:Bottom"}},
    {"PopupFailed", [] { return PopupFailed::Instance(); }, Wish(BannerPosition::Bottom, false),
     Wish(BannerPosition::Bottom, true), {}, {}, {"ShowMrec:Bottom"}},
    // The settings (the game's pause) put a small native overlay there.
    {"PopupSetting", [] { return PopupSetting::Instance(); }, Wish(BannerPosition::Bottom, false), {},
     Wish(BannerPosition::Bottom, true), {}, {"ShowNativeOverlay:Bottom:small"}},
};

INSTANTIATE_TEST_SUITE_P(Shipped, ScreenAdvertPlacements, ::testing::ValuesIn(kScreens),
                         [](const auto& paramInfo) { return std::string(paramInfo.param.name); });

TEST(ScreenAdvertPlacements, WithMrecsSwitchedOffTheResultPopupsKeepTheBanner) {
    testrig::AdsRig rig({{std::string(Constants::RC_MREC_ENABLED), false},
                         {std::string(Constants::RC_COLLAPSIBLE_BANNER_ENABLED), true}});
    PopupFailed* failed = PopupFailed::Instance();
    ASSERT_NE(failed, nullptr);
    rig.ClearRequests();
    failed->Show();
    rig.firebase.RunFor(0.5);
    ASSERT_FALSE(rig.ads->BannerAppearances().empty());
    EXPECT_TRUE(rig.ads->BannerAppearances().back().isShown) << "the banner takes the MREC's place";
    EXPECT_EQ(rig.admob->Count("ShowBanner:Bottom:plain"), 1);
    EXPECT_EQ(rig.admob->Count("HideMrec"), 1);
}

class BoosterBarOnTheBanner : public ::testing::Test {
protected:
    void SetUp() override {
        engine::GameObject* eye = engine::GameObject::Create("Main Camera");
        eye->SetTag(engine::Camera::kMainCameraTag);
        eye->transform().SetPosition(GameCamera::kPosition);
        eye->transform().SetEulerAngles(GameCamera::kEuler);
        camera = eye->AddComponent<engine::Camera>();
        framing = eye->AddComponent<GameCamera>();
        framing->mainCamera = camera;
        hud = GameCanvas::Instance();
        ASSERT_NE(hud, nullptr);
        boosters = hud->gameObject().FindChild("Boosters")->GetComponent<engine::RectTransform>();
        layoutY = boosters->anchoredPosition().y;
    }
    // Layout units the booster bar stands above its place in the layout.
    float BarRaise() const { return boosters->anchoredPosition().y - layoutY; }
    // The banner's height as AdMob reports it with a loaded banner.
    void AdmobBannerLoaded(float pixels) {
        rig.admob->SetBannerHeightInPixels(pixels);
        rig.admob->BannerLoaded();
        rig.firebase.RunFor(0.1);
    }

    PhoneScreen phone{720, 1280, 320.0f};
    testrig::AdsRig rig{{{std::string(Constants::RC_COLLAPSIBLE_BANNER_ENABLED), true}}};
    engine::Camera* camera = nullptr;
    GameCamera* framing = nullptr;
    GameCanvas* hud = nullptr;
    engine::RectTransform* boosters = nullptr;
    float layoutY = 0;
};

TEST_F(BoosterBarOnTheBanner, TheBarRisesByThePublishedHeightInLayoutUnitsAndFollowsItsChanges) {
    const float unitsPerPixel = 1.0f / engine::CanvasMapping::Current().scale;
    ASSERT_NEAR(unitsPerPixel, 1.5f, 1e-4f);
    EXPECT_EQ(BarRaise(), 0.0f) << "nothing moves before the HUD shows";

    hud->Show();
    rig.firebase.RunFor(0.3);
    // Before any banner loads the controller publishes AdMob's default, 50 units.
    EXPECT_FLOAT_EQ(rig.ads->BannerHeightInPixels(), 100.0f);
    EXPECT_NEAR(BarRaise(), 150.0f, 1e-3f) << "100 pixels are 150 layout units on this screen";
    EXPECT_NEAR(framing->bottomBarRaise(), 150.0f, 1e-3f) << "the camera frames the lot above the raised bar";
    const glm::vec3 framedAt = camera->transform().position();

    AdmobBannerLoaded(180.0f);  // an adaptive banner, 90 units high
    EXPECT_NEAR(BarRaise(), 270.0f, 1e-3f);
    EXPECT_NEAR(framing->bottomBarRaise(), 270.0f, 1e-3f);
    EXPECT_NE(camera->transform().position(), framedAt) << "the camera refitted to the higher bar";
    // The whole bar stands above the banner on the screen.
    const engine::Rect bar = engine::CanvasMapping::Current().ToScreenRect(boosters->canvasRect());
    EXPECT_GE(bar.y, 180.0f - 1e-3f);

    AdmobBannerLoaded(100.0f);  // and back down
    EXPECT_NEAR(BarRaise(), 150.0f, 1e-3f);
    EXPECT_NEAR(framing->bottomBarRaise(), 150.0f, 1e-3f);
    EXPECT_NEAR(camera->transform().position().y, framedAt.y, 1e-4f);

    // While the HUD is hidden it does not follow; shown again it catches up.
    hud->Close();
    rig.firebase.RunFor(0.5);
    AdmobBannerLoaded(140.0f);
    EXPECT_NEAR(BarRaise(), 150.0f, 1e-3f);
    hud->Show();
    rig.firebase.RunFor(0.3);
    EXPECT_NEAR(BarRaise(), 210.0f, 1e-3f);
}

TEST_F(BoosterBarOnTheBanner, AReshapedScreenRecomputesTheRaiseInItsUnits) {
    hud->Show();
    rig.firebase.RunFor(0.3);
    EXPECT_NEAR(BarRaise(), 150.0f, 1e-3f);
    // Twice the pixels across: a layout unit is now 4/3 of a pixel.
    engine::Screen::Set(1440, 2560, 320.0f);
    rig.firebase.RunFor(0.1);
    EXPECT_NEAR(BarRaise(), 75.0f, 1e-3f) << "the same 100 pixels";
}

}  // namespace
}  // namespace screen_advert_placements_test
