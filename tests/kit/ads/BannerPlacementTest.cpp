// The banner-family placements on scene objects, over the real controller
// and scripted adapters: what they push when enabled and pop when disabled,
// the MREC beside a banner, "mrec_enabled" off, the collapsible wish by
// whole local days, the native overlay's estimated height; and a long random
// run of pushes, pops, clears and destroyed owners checked after each step.
#include <gtest/gtest.h>

#include <algorithm>
#include <random>
#include <string>
#include <vector>

#include "engine/Device.h"
#include "engine/GameObject.h"
#include "engine/Input.h"
#include "kit/ads/AdsTestRig.h"
#include "kit/ads/impl/BaseShowHideBannerController.h"
#include "kit/ads/impl/BaseShowHideMrecController.h"
#include "kit/ads/impl/BaseShowNativeOverlayController.h"
#include "kit/ads/impl/InternalHideMrecController.h"
#include "kit/common/DateTime.h"
#include "kit/common/QuorvaneConstants.h"
#include "kit/data/QVNData.h"

namespace banner_placement_test {
namespace {

namespace Ads = QuorvaneFoundation::Ads;
namespace Common = QuorvaneFoundation::Common;
namespace Data = QuorvaneFoundation::Data;
namespace Firebase = QuorvaneFoundation::Firebase;
using Ads::AdsMediationController;
using Ads::BannerAppearance;
using Ads::BannerPosition;
using Ads::NativeOverlaySize;
using testrig::AdsRig;
using testrig::ScriptedAdsMediation;
using Constants = Common::QuorvaneConstants;

// A banner placement whose should-show answer the test sets by hand. The base class asks for it
// both when the object is enabled and when it is disabled, so a value changed while the screen is
// up only counts at the next of those two moments.
class TestBanner : public Ads::Impl::BaseShowHideBannerController {
public:
    bool shouldShow = true;
    bool ShouldShowBanner() override { return shouldShow; }
};

class TestMrec : public Ads::Impl::BaseShowHideMrecController {
public:
    bool ShouldShowMrec() override { return true; }
};

// A native overlay placement that also counts how often it was asked, so that a test can tell
// "asked and refused" from "never asked". Both end in a hidden overlay.
class TestOverlay : public Ads::Impl::BaseShowNativeOverlayController {
public:
    bool willing = true;
    int asked = 0;
    bool ShouldShowNativeOverlay() override {
        ++asked;
        return willing;
    }
};

// The remote values a test may vary. The defaults leave MRECs on and collapsible banners off, so
// Defaults({}) gives plain banners.
struct Remote {
    bool mrecEnabled = true;
    bool collapsible = false;
    std::int64_t collapsibleFromDay = 0;
};

// Turns the choices into remote config defaults for the rig. The collapsible fallback is fixed at
// false, so no test here depends on it.
Firebase::RemoteConfigDefaults Defaults(const Remote& r) {
    return {
        {std::string(Constants::RC_MREC_ENABLED), r.mrecEnabled},
        {std::string(Constants::RC_COLLAPSIBLE_BANNER_ENABLED), r.collapsible},
        {std::string(Constants::RC_COLLAPSIBLE_BANNER_FALLBACK_ENABLED), false},
        {std::string(Constants::RC_ENABLE_COLLAPSIBLE_BANNER_FROM_DAY), r.collapsibleFromDay},
    };
}

// A screen object: inactive until Show, so the placements get their
// editor values before they first push.
engine::GameObject* Screen(const char* name) {
    engine::GameObject* object = engine::GameObject::Create(name);
    object->SetActive(false);
    return object;
}

// The latest call that either starts with prefix or equals other exactly, or an empty string when
// there was none. Show calls carry a position and a look after the name, hence the prefix match,
// while hide calls are bare. Other calls the adapter recorded are passed over: after
// "ShowBanner:Bottom:plain" and then "HideBanner", the answer is "HideBanner".
std::string Last(const ScriptedAdsMediation& adapter, std::string_view prefix, std::string_view other) {
    std::string last;
    for (const auto& c : adapter.Calls())
        if (c.rfind(prefix, 0) == 0 || c == other) last = c;
    return last;
}

TEST(BannerPlacement, EnablingPushesDisablingPopsAndDestroyingPopsToo) {
    engine::Screen::Set(1080, 1920, 160.0f);
    AdsRig rig(Defaults({}));
    engine::GameObject* hud = Screen("Hud");
    auto* banner = hud->AddComponent<TestBanner>();
    banner->_showOnEnabled = true;
    banner->_position = BannerPosition::Bottom;
    hud->SetActive(true);
    EXPECT_EQ(Last(*rig.levelPlay, "ShowBanner", "HideBanner"), "ShowBanner:Bottom:plain");
    ASSERT_EQ(rig.ads->BannerAppearances().size(), 1u);
    EXPECT_EQ(rig.ads->BannerAppearances()[0].ownerObject, hud);

    // A second screen pushes a hidden entry on top of the Hud's visible one. The top entry
    // decides, so the banner goes away, and popping that entry brings the Hud's banner back at its
    // own position without the Hud doing anything.
    engine::GameObject* popup = Screen("PopupWin");
    auto* hides = popup->AddComponent<TestBanner>();
    hides->_showOnEnabled = false;
    popup->SetActive(true);
    EXPECT_EQ(Last(*rig.levelPlay, "ShowBanner", "HideBanner"), "HideBanner");
    popup->SetActive(false);
    EXPECT_EQ(Last(*rig.levelPlay, "ShowBanner", "HideBanner"), "ShowBanner:Bottom:plain");

    hud->SetActive(false);
    EXPECT_TRUE(rig.ads->BannerAppearances().empty());
    // Enabled again first, so that the object is destroyed while its entry is on the stack.
    // Destroying it must pop just as disabling does, and must hide the banner at the network too.
    hud->SetActive(true);
    engine::GameObject::Destroy(hud);
    EXPECT_TRUE(rig.ads->BannerAppearances().empty());
    EXPECT_EQ(Last(*rig.levelPlay, "ShowBanner", "HideBanner"), "HideBanner");

    // ForceHideBanner empties the stack of every screen.
    engine::GameObject* a = Screen("A");
    a->AddComponent<TestBanner>()->_showOnEnabled = true;
    a->SetActive(true);
    popup->SetActive(true);
    // Called on the popup's placement, yet the entry pushed by screen A has to go as well. A plain
    // pop would take only the popup's entry and let A's banner show again.
    hides->ForceHideBanner();
    EXPECT_TRUE(rig.ads->BannerAppearances().empty());
    EXPECT_FALSE(rig.ads->IsBannerShowing());
}

// A banner and an MREC on one object at the same position, "mrec_enabled" on:
// the MREC sits beside the banner, centred, padding units off it.
TEST(BannerPlacement, TheMrecIsPlacedBesideTheBannerByThePadding) {
    // The expected call holds x and y in units, from the top left. For Bottom, y is the screen
    // height less banner, MREC and padding: at 160 dpi 1920 - 50 - 250 - 10 = 1610, and at 320
    // dpi, where the screen is 960 units high, 960 - 50 - 250 - 10 = 650. For Top, y is banner
    // plus padding, 50 + 10 = 60 at either density.
    struct Case {
        float dpi;
        BannerPosition position;
        int padding;
        const char* mrec;
    };
    // At 160 dpi: banner 50, MREC 300 x 250 pixels; at 320 dpi twice that, in
    // units the same. x = (1080 - width) / 2 / scale.
    for (const Case c : {Case{160, BannerPosition::Bottom, 10, "ShowMrec:390,1610"},
                         Case{160, BannerPosition::Bottom, 24, "ShowMrec:390,1596"},
                         Case{160, BannerPosition::Top, 10, "ShowMrec:390,60"},
                         Case{320, BannerPosition::Bottom, 10, "ShowMrec:120,650"},
                         Case{320, BannerPosition::Top, 10, "ShowMrec:120,60"}}) {
        SCOPED_TRACE(c.mrec);
        engine::Screen::Set(1080, 1920, c.dpi);
        AdsRig rig(Defaults({.mrecEnabled = true}));
        engine::GameObject* popup = Screen("PopupWin");
        auto* banner = popup->AddComponent<TestBanner>();
        banner->_showOnEnabled = true;
        banner->_position = c.position;
        auto* mrec = popup->AddComponent<TestMrec>();
        mrec->_showOnEnabled = true;
        mrec->_position = c.position;
        mrec->_neighboringPadding = c.padding;
        popup->SetActive(true);
        EXPECT_EQ(Last(*rig.levelPlay, "ShowBanner", "HideBanner"),
                  std::string("ShowBanner:") + std::string(Ads::BannerPositionName(c.position)) + ":plain");
        // The two formats go to different adapters here, the banner to the primary network and the
        // MREC to AdMob, so each has to be looked up at its own.
        EXPECT_EQ(Last(*rig.admob, "ShowMrec", "HideMrec"), c.mrec);
        // The placement asked for the banner's own position, but the entry is stored as Custom,
        // because the place beside the banner is given by coordinates.
        EXPECT_EQ(rig.ads->MrecAppearances().back().position, BannerPosition::Custom);
        popup->SetActive(false);
        EXPECT_EQ(Last(*rig.admob, "ShowMrec", "HideMrec"), "HideMrec");
    }
    // The screen settings outlive the rig and the last case leaves them at 320 dpi, so they are
    // put back for whichever test runs next.
    engine::Screen::Set(1080, 1920, 160.0f);
}

TEST(BannerPlacement, WithoutMrecsTheBannerTakesTheMrecsPlaceAndTheMrecIsPushedHidden) {
    // With MRECs off, an MREC that wanted to show is replaced by the banner on the same object. An
    // MREC that did not want to show gives no banner either. With MRECs on, the MREC shows and the
    // banner stays hidden.
    struct Case {
        bool mrecEnabled;
        bool mrecShowOnEnabled;
        bool bannerShows;
        const char* mrec;
    };
    for (const Case c : {Case{false, true, true, "HideMrec"}, Case{false, false, false, "HideMrec"},
                         Case{true, true, false, "ShowMrec:Center"}}) {
        SCOPED_TRACE(testing::Message() << "mrec_enabled " << c.mrecEnabled << ", MREC show " << c.mrecShowOnEnabled);
        engine::Screen::Set(1080, 1920, 160.0f);
        AdsRig rig(Defaults({.mrecEnabled = c.mrecEnabled}));
        engine::GameObject* popup = Screen("PopupFail");
        auto* banner = popup->AddComponent<TestBanner>();
        // The banner does not ask to show by itself, so one that appears can only be standing in
        // for the MREC.
        banner->_showOnEnabled = false;
        banner->_position = BannerPosition::Bottom;
        auto* mrec = popup->AddComponent<TestMrec>();
        mrec->_showOnEnabled = c.mrecShowOnEnabled;
        mrec->_position = BannerPosition::Center;
        popup->SetActive(true);
        // A banner never shown has no network to hide it at.
        EXPECT_EQ(Last(*rig.levelPlay, "ShowBanner", "HideBanner"), c.bannerShows ? "ShowBanner:Bottom:plain" : "");
        EXPECT_EQ(rig.ads->IsBannerShowing(), c.bannerShows);
        EXPECT_EQ(Last(*rig.admob, "ShowMrec", "HideMrec"), c.mrec);
        ASSERT_EQ(rig.ads->MrecAppearances().size(), 1u);
        // The MREC entry is pushed in all three cases and only its shown flag differs. The stack
        // therefore has one entry per enabled MREC placement, whatever the remote value says.
        EXPECT_EQ(rig.ads->MrecAppearances()[0].isShown, c.mrecEnabled && c.mrecShowOnEnabled);
    }
}

// The hiding placement needs no settings: it pushes a hidden MREC entry over the one below.
// Closing its screen pops that entry and the MREC beneath is shown again at Top, the position it
// had without being given one.
TEST(BannerPlacement, InternalHideMrecKeepsTheMrecBelowOffWhileItsScreenIsUp) {
    AdsRig rig(Defaults({.mrecEnabled = true}));
    engine::GameObject* win = Screen("PopupWin");
    win->AddComponent<TestMrec>()->_showOnEnabled = true;
    win->SetActive(true);
    engine::GameObject* settings = Screen("PopupSetting");
    settings->AddComponent<Ads::Impl::InternalHideMrecController>();
    settings->SetActive(true);
    // Looks at the very last AdMob call instead of searching back, so another call after the hide
    // would fail the test as well.
    EXPECT_EQ(rig.admob->Calls().back(), "HideMrec");
    settings->SetActive(false);
    EXPECT_EQ(rig.admob->Calls().back(), "ShowMrec:Top");
}

// The collapsible wish counts whole local days: midnight to midnight.
TEST(BannerPlacement, TheCollapsibleWishCountsWholeLocalDaysSinceTheFirstOpen) {
    constexpr std::int64_t kDay = 86400;
    constexpr std::int64_t kMidnightUtc = 1'699'920'000;  // 2023-11-14 00:00:00 UTC
    // Both moments are turned into local dates and the dates are subtracted; the wish needs at
    // least fromDay days. 16:00 and 17:30 UTC are 23:00 and 00:30 at UTC+7, which makes one day,
    // but 11:00 and 12:30 at UTC-5, which makes none. From 00:01 to 23:00 on the following day is
    // still one day, too few for fromDay 2.
    struct Case {
        const char* name;
        long utcOffset;
        std::int64_t firstOpenUtc, nowUtc;
        std::int64_t fromDay;
        bool showCollapsible;
        bool wish;
    };
    const Case cases[] = {
        {"same day, from day 0", 0, kMidnightUtc + 60, kMidnightUtc + kDay - 60, 0, true, true},
        {"same day, from day 1", 0, kMidnightUtc + 60, kMidnightUtc + kDay - 60, 1, true, false},
        {"two minutes across midnight", 0, kMidnightUtc - 60, kMidnightUtc + 60, 1, true, true},
        {"47 hours, one midnight short of two", 0, kMidnightUtc + 60, kMidnightUtc + 2 * kDay - 3600, 2, true, false},
        {"across the local midnight only", 7 * 3600, kMidnightUtc + 16 * 3600, kMidnightUtc + 17 * 3600 + 1800, 1,
         true, true},
        {"not across it in UTC-5", -5 * 3600, kMidnightUtc + 16 * 3600, kMidnightUtc + 17 * 3600 + 1800, 1, true,
         false},
        {"never asked for", 0, kMidnightUtc - 30 * kDay, kMidnightUtc, 0, false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        AdsRig rig(Defaults({.collapsible = true, .collapsibleFromDay = c.fromDay}));
        engine::Device::Mutable().utcOffsetSeconds = c.utcOffset;
        Data::QVNData::SetFirstOpenDate(*Common::DateTime::FromUnixSeconds(c.firstOpenUtc));
        // The rig's clock reads nowMs each time it is asked, so setting it after construction is
        // enough. It counts milliseconds, the cases seconds.
        rig.nowMs = c.nowUtc * 1000;
        engine::GameObject* hud = Screen("Hud");
        auto* banner = hud->AddComponent<TestBanner>();
        banner->_showOnEnabled = true;
        banner->_position = BannerPosition::Bottom;
        banner->_showCollapsible = c.showCollapsible;
        // Asked while the object is still inactive: the wish depends on the settings, the clock
        // and the first open date, not on the placement being enabled.
        EXPECT_EQ(banner->CollapsibleWish(), c.wish);
        hud->SetActive(true);
        // With collapsible banners enabled remotely the banner goes to the AdMob adapter, also on
        // days when the wish is false and it is shown plain. Looking at the primary adapter would
        // miss it.
        EXPECT_EQ(Last(*rig.admob, "ShowBanner", "HideBanner"),
                  c.wish ? "ShowBanner:Bottom:collapsible" : "ShowBanner:Bottom:plain");
    }
}

TEST(NativeOverlayPlacement, PushesItsLookAndEstimatesItsHeightFromTheDeviceScale) {
    // The height in pixels is the size's height in units, 400 for Medium and 100 for Small, times
    // dpi / 160. At 420 dpi the scale is 2.625, so Medium gives 1050.
    struct Case {
        float dpi;
        NativeOverlaySize size;
        int height;
    };
    for (const Case c : {Case{320, NativeOverlaySize::Medium, 800}, Case{320, NativeOverlaySize::Small, 200},
                         Case{160, NativeOverlaySize::Medium, 400}, Case{480, NativeOverlaySize::Small, 300},
                         Case{420, NativeOverlaySize::Medium, 1050}}) {
        engine::Screen::Set(1080, 1920, c.dpi);
        // Needs neither a game object nor a controller, as the estimate uses only the size and the
        // screen. The rig is made further down, for the pushes.
        TestOverlay overlay;
        overlay._size = c.size;
        EXPECT_EQ(overlay.EstimatedHeight(), c.height) << c.dpi;
    }
    engine::Screen::Set(1080, 1920, 160.0f);

    AdsRig rig(Defaults({}));
    // An overlay that refuses is asked once and pushed hidden. One that does not show on enable is
    // pushed hidden without being asked at all.
    struct Show {
        bool showOnEnabled, willing;
        const char* call;
        int asked;
    };
    for (const Show s : {Show{true, true, "ShowNativeOverlay:Bottom:medium", 1}, Show{true, false, "HideNativeOverlay", 1},
                         Show{false, true, "HideNativeOverlay", 0}}) {
        SCOPED_TRACE(s.call);
        engine::GameObject* home = Screen("Home");
        auto* overlay = home->AddComponent<TestOverlay>();
        overlay->_showOnEnabled = s.showOnEnabled;
        overlay->willing = s.willing;
        overlay->_position = BannerPosition::Bottom;
        overlay->_size = NativeOverlaySize::Medium;
        home->SetActive(true);
        EXPECT_EQ(rig.admob->Calls().back(), s.call);
        EXPECT_EQ(overlay->asked, s.asked) << "asked only when it shows on enable";
        // A reference into the controller's own stack, to be read before the object is destroyed
        // below, which removes the entry.
        const BannerAppearance& pushed = rig.ads->NativeOverlayAppearances().back();
        // The test sets no colours, so these are the placement's defaults, which must arrive in
        // the pushed entry unchanged.
        EXPECT_EQ(pushed.ctaBackgroundColor, glm::vec4(0.29f, 0.76f, 0.17f, 1.0f));
        EXPECT_EQ(pushed.ctaTextColor, glm::vec4(1.0f));
        // One rig serves all three cases, so each has to leave an empty stack behind for the next.
        engine::GameObject::Destroy(home);
        EXPECT_TRUE(rig.ads->NativeOverlayAppearances().empty());
        EXPECT_EQ(rig.admob->Calls().back(), "HideNativeOverlay");
    }
}

// 1,000 random operations from many owners, some of them placements on their
// own objects and some pushing by hand, some destroyed along the way. After
// every step the controller's banner stack matches a model of it, no entry
// names an object that is gone, and the banner is shown exactly when the
// top of the stack and the last should-show allow it, where the top says.
TEST(BannerStackUnderRandomUse, NeverShowsWhatTheTopHidesNorKeepsAnOwnerThatIsGone) {
    AdsRig rig(Defaults({}));
    // A fixed seed, so a failing step comes back on the next run with the same standard library.
    // Each draw shifts those after it: adding or reordering a pick changes the whole run from
    // there on.
    std::mt19937 random(20);
    // A number from 0 to n - 1, so pick(3) != 0 is true two times in three. n must be at least 1.
    auto pick = [&random](int n) { return std::uniform_int_distribution<int>(0, n - 1)(random); };

    struct Entry {
        const engine::GameObject* owner;
        BannerPosition position;
        bool show;
    };
    struct Slot {
        engine::GameObject* object = nullptr;
        TestBanner* placement = nullptr;  // set for a placement object
    };
    // The expected stack, with the top at the back, as in the controller's own.
    std::vector<Entry> model;
    // The latest should-show given by a push or a pop. It belongs to the whole stack, not to an
    // entry; clearing the stack or destroying a plain owner leaves it as it was.
    bool shouldShow = false;
    std::vector<Slot> slots(12);
    const BannerPosition positions[] = {BannerPosition::Top, BannerPosition::Bottom, BannerPosition::Center};

    auto make = [&](Slot& slot, int index) {
        // Clears the placement pointer of the slot's former object, which would otherwise make a
        // plain owner look like a placement.
        slot = {};
        std::string name = "Owner" + std::to_string(index);
        if (pick(2) == 0) {
            slot.object = engine::GameObject::Create(name);
            return;
        }
        slot.object = Screen(name.c_str());
        slot.placement = slot.object->AddComponent<TestBanner>();
        slot.placement->_showOnEnabled = pick(3) != 0;
        slot.placement->_position = positions[pick(3)];
        slot.placement->shouldShow = pick(4) != 0;
    };
    auto popModel = [&](const engine::GameObject* owner, bool flag) {
        // The flag counts even if the owner has nothing on the stack, so a pop that removes no
        // entry can still hide or show the banner.
        shouldShow = flag;
        for (auto it = model.rbegin(); it != model.rend(); ++it)
            if (it->owner == owner) {
                // Only the owner's topmost entry goes: popping A from A, B, A leaves A, B. A
                // reverse iterator's base is one element further on, hence the std::next before
                // it. The erase invalidates the iterators, so the loop must stop here.
                model.erase(std::next(it).base());
                break;
            }
    };
    for (int i = 0; i < static_cast<int>(slots.size()); ++i) make(slots[i], i);

    int shownSteps = 0, hiddenSteps = 0, destroyed = 0;
    for (int step = 0; step < 1000; ++step) {
        SCOPED_TRACE(step);
        const int which = pick(static_cast<int>(slots.size()));
        Slot& slot = slots[which];
        const int roll = pick(100);
        // Placements are toggled on 45 rolls in 100, destroyed on 10 and given a new answer on the
        // rest. Plain owners push on 50, pop on 35, clear the stack on 3 and are destroyed on 12.
        if (slot.placement) {
            // A placement pushes and pops only through its object's life.
            const bool active = slot.object->activeSelf();
            if (roll < 45) {
                slot.object->SetActive(!active);
                if (!active) {
                    shouldShow = slot.placement->shouldShow;
                    model.push_back({slot.object, slot.placement->_position, slot.placement->_showOnEnabled});
                } else {
                    popModel(slot.object, slot.placement->shouldShow);
                }
            } else if (roll < 55) {
                // Destroying an active placement disables it first, which is a pop with its
                // current answer. An inactive one pops nothing and must leave the last should-show
                // alone.
                if (active) popModel(slot.object, slot.placement->shouldShow);
                std::erase_if(model, [&](const Entry& e) { return e.owner == slot.object; });
                engine::GameObject::Destroy(slot.object);
                ++destroyed;
                make(slot, which);
            } else {
                // The model stays untouched on purpose: a new answer must not change the banner
                // until the object is next enabled or disabled.
                slot.placement->shouldShow = pick(4) != 0;  // answers differently next time
            }
        } else if (roll < 50) {
            const BannerPosition position = positions[pick(3)];
            const bool show = pick(3) != 0, flag = pick(4) != 0;
            rig.ads->PushBannerAppearance(slot.object, position, show, flag, false);
            shouldShow = flag;
            // Plain owners may push again and again, so one owner can hold several entries, which
            // a placement never does.
            model.push_back({slot.object, position, show});
        } else if (roll < 85) {
            const bool flag = pick(4) != 0;
            rig.ads->PopBannerAppearance(slot.object, flag);
            popModel(slot.object, flag);
        } else if (roll < 88) {
            rig.ads->ClearBannerAppearance();
            model.clear();
        } else {
            // Gone with whatever it pushed by hand.
            std::erase_if(model, [&](const Entry& e) { return e.owner == slot.object; });
            // No should-show comes with this, unlike a pop. If the object held a hidden entry on
            // top and the last flag was true, a visible entry below takes over at once.
            engine::GameObject::Destroy(slot.object);
            ++destroyed;
            make(slot, which);
        }

        const auto& stack = rig.ads->BannerAppearances();
        // Must hold before the loop, which uses the same index for both stacks.
        ASSERT_EQ(stack.size(), model.size());
        for (std::size_t i = 0; i < stack.size(); ++i) {
            ASSERT_EQ(stack[i].ownerObject, model[i].owner) << "entry " << i;
            ASSERT_EQ(stack[i].position, model[i].position) << "entry " << i;
            ASSERT_EQ(stack[i].isShown, model[i].show) << "entry " << i;
            // Compares addresses only, so an entry left by a destroyed owner is found without
            // touching the dead object.
            const bool live = std::any_of(slots.begin(), slots.end(),
                                          [&](const Slot& s) { return s.object == stack[i].ownerObject; });
            ASSERT_TRUE(live) << "entry " << i << " names an object that is gone";
        }
        // All three must hold: an entry exists, the top one wants to show, and the latest flag
        // allows it. A visible entry under a hidden top does not count.
        const bool expectShown = !model.empty() && model.back().show && shouldShow;
        ASSERT_EQ(rig.ads->IsBannerShowing(), expectShown);
        const std::string last = Last(*rig.levelPlay, "ShowBanner", "HideBanner");
        if (expectShown) {
            ASSERT_EQ(last, "ShowBanner:" + std::string(Ads::BannerPositionName(model.back().position)) + ":plain");
            ++shownSteps;
        } else {
            // No call at all is accepted only until the banner has first been shown, since there
            // is no network to hide it at before that. The calls are never cleared during the run,
            // so afterwards the last one has to be a hide.
            ASSERT_TRUE(last == "HideBanner" || (last.empty() && shownSteps == 0)) << last;
            ++hiddenSteps;
        }
    }
    // The run went through both states often and lost owners on the way.
    EXPECT_GT(shownSteps, 100);
    // Each step counts as either shown or hidden, so the two add up to 1000. These floors catch a
    // run that passes because it hardly left one state; a new seed or new odds must still clear
    // them.
    EXPECT_GT(hiddenSteps, 100);
    EXPECT_GT(destroyed, 30);
}

}  // namespace
}  // namespace banner_placement_test
