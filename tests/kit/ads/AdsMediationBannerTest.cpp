// The advert controller's banner, MREC and native overlay over two scripted
// adapters: the appearance stacks and how they are applied, which network
// serves the banner (with the fallback both ways), and the published sizes.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>
#include <vector>

#include "engine/Device.h"
#include "engine/GameObject.h"
#include "engine/Input.h"
#include "kit/ads/AdsTestRig.h"
#include "kit/common/QuorvaneConstants.h"

namespace ads_mediation_banner_test {
namespace {

using QuorvaneFoundation::Ads::AdsMediationController;
using QuorvaneFoundation::Ads::BannerPosition;
using QuorvaneFoundation::Ads::NativeOverlaySize;
using Constants = QuorvaneFoundation::Common::QuorvaneConstants;
using testrig::AdsRig;
using testrig::ScriptedAdsMediation;

// Sets the screen before the rig makes the controller, which takes its
// starting sizes from the device scale.
struct ScreenAt {
    // The screen is global state, so the density has to be set before anything reads it.
    explicit ScreenAt(float dpi) { engine::Screen::Set(1080, 1920, dpi); }
    // Back to 160 dpi, where one unit is one pixel, so that a test with another density does not
    // affect the next.
    ~ScreenAt() { engine::Screen::Set(1080, 1920, 160.0f); }
};

class BannerFamily : public ::testing::Test {
protected:
    // A derived fixture passes its own density here, because by the time its constructor body or
    // SetUp ran the controller would already have taken its sizes.
    explicit BannerFamily(float dpi = 160.0f) : screen(dpi) {}

    // The two banner flags, read on every use.
    void SetFlags(bool collapsible, bool fallback) {
        testrig::FirebaseRig::Manager().InitializeFirebaseRemoteConfig({
            {std::string(Constants::RC_COLLAPSIBLE_BANNER_ENABLED), collapsible},
            {std::string(Constants::RC_COLLAPSIBLE_BANNER_FALLBACK_ENABLED), fallback},
        });
    }
    engine::GameObject* Owner(const char* name) { return engine::GameObject::Create(name); }
    // The calls of both adapters since the last Forget, "lp:" or "admob:" first.
    std::vector<std::string> Calls() const {
        // LevelPlay's calls are listed first and AdMob's after them, whatever order they were made
        // in. An expected list therefore fixes the order within one network, but not which network
        // was called first.
        std::vector<std::string> all;
        for (const auto& c : rig.levelPlay->Calls()) all.push_back("lp:" + c);
        for (const auto& c : rig.admob->Calls()) all.push_back("admob:" + c);
        return all;
    }
    void Forget() { rig.ClearRequests(); }
    std::string LastBannerCall(ScriptedAdsMediation* adapter) const {
        // Looks at shows and hides alone: the prefix test accepts each form of ShowBanner, and
        // DestroyBanner is passed over. The result is empty when there was neither.
        std::string last;
        for (const auto& c : adapter->Calls())
            if (c.rfind("ShowBanner", 0) == 0 || c == "HideBanner") last = c;
        return last;
    }
    AdsMediationController& ads() { return *rig.ads; }

    // Members are built in declaration order, so the screen has to stay ahead of the rig.
    ScreenAt screen;
    AdsRig rig;
};

// The stacks ---------------------------------------------------------------------------------

TEST_F(BannerFamily, TheTopOfTheBannerStackAndTheLastShouldShowDecide) {
    SetFlags(false, false);  // LevelPlay serves
    enum class Op { Push, Pop, Clear };
    struct Step {
        Op op;
        char owner;  // 'A', 'B', 'C' (C never pushes)
        BannerPosition position;
        bool show;
        bool shouldShow;
    };
    // The outcome combines two inputs: the show value of the entry on top and the should-show
    // value of the latest push or pop, and the banner appears when both are true. The should-show
    // value is not stored with an entry, which is why a later pop with true can bring back a
    // banner that an earlier push suppressed. An empty stack hides the banner.
    struct Case {
        const char* name;
        std::vector<Step> steps;
        std::string lastCall;
        std::size_t entries;
    };
    const std::vector<Case> cases{
        {"A's bottom banner returns when B's hidden one pops",
         {{Op::Push, 'A', BannerPosition::Bottom, true, true}, {Op::Push, 'B', BannerPosition::Top, false, true},
          {Op::Pop, 'B', {}, {}, true}},
         "ShowBanner:Bottom:plain", 1},
        {"a hidden top hides the banner",
         {{Op::Push, 'A', BannerPosition::Bottom, true, true}, {Op::Push, 'B', BannerPosition::Top, false, true}},
         "HideBanner", 2},
        {"a false should-show hides though the top shows",
         {{Op::Push, 'A', BannerPosition::Bottom, true, true}, {Op::Push, 'B', BannerPosition::Top, true, false}},
         "HideBanner", 2},
        {"a later pop with true shows the top again",
         {{Op::Push, 'A', BannerPosition::Bottom, true, true}, {Op::Push, 'B', BannerPosition::Top, true, false},
          {Op::Pop, 'B', {}, {}, true}},
         "ShowBanner:Bottom:plain", 1},
        {"a pop with false hides what the top allows",
         {{Op::Push, 'A', BannerPosition::Bottom, true, true}, {Op::Push, 'B', BannerPosition::Top, true, true},
          {Op::Pop, 'B', {}, {}, false}},
         "HideBanner", 1},
        {"popping an owner with no entry changes nothing but applies again",
         {{Op::Push, 'A', BannerPosition::Top, true, true}, {Op::Pop, 'C', {}, {}, true}},
         "ShowBanner:Top:plain", 1},
        {"a pop takes the owner's topmost entry only",
         {{Op::Push, 'A', BannerPosition::Top, true, true}, {Op::Push, 'B', BannerPosition::Bottom, false, true},
          {Op::Push, 'A', BannerPosition::Center, true, true}, {Op::Pop, 'A', {}, {}, true}},
         "HideBanner", 2},
        {"a clear hides everything", {{Op::Push, 'A', BannerPosition::Top, true, true}, {Op::Clear, 'A', {}, {}, true}},
         "HideBanner", 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The controller is shared by the cases, so each one starts by emptying the stack.
        ads().ClearBannerAppearance();
        engine::GameObject* owners[] = {Owner("A"), Owner("B"), Owner("C")};
        std::size_t before = 0;
        for (const Step& step : c.steps) {
            // Maps the letter to an index: 'A' gives 0, 'B' gives 1 and 'C' gives 2.
            engine::GameObject* owner = owners[step.owner - 'A'];
            // Overwritten on each pass, so after the loop it holds the count from just before the
            // last step.
            before = rig.levelPlay->Calls().size();
            switch (step.op) {
                case Op::Push: ads().PushBannerAppearance(owner, step.position, step.show, step.shouldShow, false); break;
                case Op::Pop: ads().PopBannerAppearance(owner, step.shouldShow); break;
                case Op::Clear: ads().ClearBannerAppearance(); break;
            }
        }
        EXPECT_EQ(LastBannerCall(rig.levelPlay), c.lastCall);
        EXPECT_GT(rig.levelPlay->Calls().size(), before) << "every step asks the network again";
        EXPECT_EQ(ads().BannerAppearances().size(), c.entries);
        EXPECT_EQ(ads().IsBannerShowing(), c.lastCall != "HideBanner");
        EXPECT_TRUE(rig.admob->Calls().empty() || LastBannerCall(rig.admob).empty()) << "AdMob serves no banner";
        // Comes after the checks, because destroying an owner also removes the entries it still
        // has.
        for (auto* o : owners) engine::GameObject::Destroy(o);
    }
}

TEST_F(BannerFamily, MrecAppearancesShowAtTheirPositionOrHide) {
    struct Case {
        const char* name;
        bool custom;
        BannerPosition position;
        bool show, shouldShow;
        const char* call;
    };
    for (const Case c : {Case{"custom position", true, {}, true, true, "ShowMrec:120,640"},
                         Case{"centre", false, BannerPosition::Center, true, true, "ShowMrec:Center"},
                         Case{"centre left", false, BannerPosition::CenterLeft, true, true, "ShowMrec:CenterLeft"},
                         Case{"hidden", false, BannerPosition::Center, false, true, "HideMrec"},
                         Case{"should not show", true, {}, true, false, "HideMrec"}}) {
        SCOPED_TRACE(c.name);
        ads().ClearMrecAppearance();
        // Clearing the stack makes a call of its own, which would break the exact comparison
        // below.
        Forget();
        engine::GameObject* owner = Owner("Popup");
        if (c.custom)
            ads().PushMrecAppearance(owner, glm::ivec2{120, 640}, c.show, c.shouldShow);
        else
            ads().PushMrecAppearance(owner, c.position, c.show, c.shouldShow);
        EXPECT_EQ(rig.admob->Calls(), (std::vector<std::string>{c.call}));
        // An entry pushed with coordinates is stored under the position Custom, so readers of the
        // stack can tell the two kinds apart.
        EXPECT_EQ(ads().MrecAppearances().back().position, c.custom ? BannerPosition::Custom : c.position);
        EXPECT_TRUE(rig.levelPlay->Calls().empty()) << "MRECs are AdMob's alone";
        // The pop empties the stack, and an empty stack hides the MREC even though should-show is
        // true.
        ads().PopMrecAppearance(owner, true);
        EXPECT_EQ(rig.admob->Calls().back(), "HideMrec");
        engine::GameObject::Destroy(owner);
    }
    // The pass-through leaves the stack alone.
    engine::GameObject* owner = Owner("Popup");
    // A hidden entry, so the two shows below can come from nothing but the direct calls.
    ads().PushMrecAppearance(owner, BannerPosition::Bottom, false, true);
    Forget();
    ads().ShowMrec(BannerPosition::Top);
    ads().ShowMrec(glm::ivec2{7, 9});
    ads().HideMrec();
    EXPECT_EQ(rig.admob->Calls(), (std::vector<std::string>{"ShowMrec:Top", "ShowMrec:7,9", "HideMrec"}));
    EXPECT_EQ(ads().MrecAppearances().size(), 1u);
}

TEST_F(BannerFamily, TheNativeOverlayFollowsItsStackWithoutAShouldShowFlag) {
    engine::GameObject* a = Owner("A");
    engine::GameObject* b = Owner("B");
    const glm::vec4 green{0.29f, 0.76f, 0.17f, 1.0f}, white{1.0f};
    Forget();
    // The four calls map one to one to the expected list: A is shown, B's hidden entry on top
    // hides the overlay, popping B brings A back with its own position and size, and popping A
    // leaves an empty stack, which hides it.
    ads().PushNativeOverlayAppearance(a, BannerPosition::Bottom, NativeOverlaySize::Medium, green, white, true);
    ads().PushNativeOverlayAppearance(b, BannerPosition::Top, NativeOverlaySize::Small, green, white, false);
    ads().PopNativeOverlayAppearance(b);
    ads().PopNativeOverlayAppearance(a);
    EXPECT_EQ(rig.admob->Calls(), (std::vector<std::string>{"ShowNativeOverlay:Bottom:medium", "HideNativeOverlay",
                                                            "ShowNativeOverlay:Bottom:medium", "HideNativeOverlay"}));
}

TEST_F(BannerFamily, AnOwnerDestroyedWithEntriesLeftTakesThemAllAlong) {
    SetFlags(false, false);
    engine::GameObject* a = Owner("A");
    engine::GameObject* b = Owner("B");
    ads().PushBannerAppearance(a, BannerPosition::Bottom, true, true, false);
    ads().PushBannerAppearance(b, BannerPosition::Top, true, true, false);
    ads().PushBannerAppearance(b, BannerPosition::Center, true, true, false);
    ads().PushMrecAppearance(b, BannerPosition::Center, true, true);
    // B is never popped. Its destruction alone has to remove two banner entries and one MREC
    // entry, and both stacks are then applied again: A's banner is shown, and the MREC is hidden
    // because no entry is left.
    engine::GameObject::Destroy(b);
    ASSERT_EQ(ads().BannerAppearances().size(), 1u);
    EXPECT_EQ(ads().BannerAppearances()[0].ownerObject, a);
    EXPECT_TRUE(ads().MrecAppearances().empty());
    EXPECT_EQ(LastBannerCall(rig.levelPlay), "ShowBanner:Bottom:plain") << "A's banner is back";
    EXPECT_EQ(rig.admob->Calls().back(), "HideMrec");
}

// Which network serves -------------------------------------------------------------------------

TEST_F(BannerFamily, AnAdmobFailureWhileOnlineHandsOverToLevelPlayUntilTheNextHide) {
    struct Case {
        const char* name;
        engine::NetworkReachability reach;
        bool fallback;
    };
    // Both kinds of connection count as online; NotReachable is the one that blocks the handover.
    for (const Case c : {Case{"online", engine::NetworkReachability::ViaCarrierDataNetwork, true},
                         Case{"local network", engine::NetworkReachability::ViaLocalAreaNetwork, true},
                         Case{"offline", engine::NetworkReachability::NotReachable, false}}) {
        SCOPED_TRACE(c.name);
        SetFlags(true, true);
        engine::Device::Mutable().internetReachability = c.reach;
        engine::GameObject* owner = Owner("Hud");
        ads().PushBannerAppearance(owner, BannerPosition::Bottom, true, true, true);
        EXPECT_EQ(LastBannerCall(rig.admob), "ShowBanner:Bottom:collapsible");
        Forget();
        // A failure arrives as an event from the adapter, with no call to the controller, so the
        // calls that follow are its own reaction.
        rig.admob->BannerLoadFailed();
        if (!c.fallback) {
            EXPECT_TRUE(Calls().empty()) << "no fallback without internet";
            // Offline the place stays with AdMob, so a failure there does not change which network
            // serves.
            EXPECT_EQ(ads().BannerMediation(), rig.admob);
            engine::GameObject::Destroy(owner);
            ads().ClearBannerAppearance();
            continue;
        }
        EXPECT_EQ(Calls(), (std::vector<std::string>{"lp:ShowBanner:Bottom", "admob:DestroyBanner"}))
            << "LevelPlay at the last position, with the one-argument show";
        EXPECT_EQ(ads().BannerMediation(), rig.levelPlay);

        Forget();
        // With both flags on, a hide ends LevelPlay's turn: its banner is destroyed as well as
        // hidden, and no network is held. The next show then chooses afresh, which is why AdMob is
        // asked below.
        ads().PopBannerAppearance(owner, true);
        EXPECT_EQ(Calls(), (std::vector<std::string>{"lp:HideBanner", "lp:DestroyBanner"}));
        EXPECT_EQ(ads().BannerMediation(), nullptr);

        Forget();
        ads().PushBannerAppearance(owner, BannerPosition::Top, true, true, false);
        EXPECT_EQ(Calls(), (std::vector<std::string>{"admob:ShowBanner:Top:plain"})) << "AdMob is asked again";
        ads().ClearBannerAppearance();
        engine::GameObject::Destroy(owner);
    }
}

// LevelPlay took over; shows at various times after its last banner load.
TEST_F(BannerFamily, LevelPlayKeepsTheBannerForSixSecondsAfterItsLastLoad) {
    struct Case {
        double after;
        bool backToAdmob;
    };
    // The limit is inclusive: at exactly 6 s LevelPlay still serves, and at 7 s the place goes
    // back to AdMob.
    for (const Case c : {Case{3, false}, Case{6, false}, Case{7, true}, Case{60, true}}) {
        SCOPED_TRACE(c.after);
        SetFlags(true, true);
        engine::GameObject* a = Owner("A");
        engine::GameObject* b = Owner("B");
        ads().PushBannerAppearance(a, BannerPosition::Bottom, true, true, false);
        rig.admob->BannerLoadFailed();
        // The six seconds count from this load event and not from the takeover, so the clock is
        // moved on after it.
        rig.levelPlay->BannerLoaded();
        ASSERT_EQ(ads().BannerMediation(), rig.levelPlay);
        rig.AdvanceClock(c.after);
        Forget();
        // A push from another owner makes the controller choose a network again. Whichever one is
        // chosen gets B's position and the collapsible request.
        ads().PushBannerAppearance(b, BannerPosition::Top, true, true, true);
        if (c.backToAdmob)
            EXPECT_EQ(Calls(), (std::vector<std::string>{"lp:DestroyBanner", "admob:ShowBanner:Top:collapsible"}));
        else
            EXPECT_EQ(Calls(), (std::vector<std::string>{"lp:ShowBanner:Top:collapsible"}));
        // Hides the banner, which with both flags on releases LevelPlay, so the next case begins
        // with AdMob again.
        ads().ClearBannerAppearance();
        engine::GameObject::Destroy(a);
        engine::GameObject::Destroy(b);
    }
}

TEST_F(BannerFamily, ALevelPlayFailureGivesThePlaceBackToAdmobOnlyWithBothFlags) {
    struct Case {
        bool collapsible, fallback;
        std::vector<std::string> calls;
    };
    // The first row expects the exchange; the other three expect no calls at all, so LevelPlay's
    // failure goes unanswered when either flag is off.
    for (const Case& c : {Case{true, true, {"lp:DestroyBanner", "admob:ShowBanner:Bottom"}},
                          Case{false, true, {}}, Case{true, false, {}}, Case{false, false, {}}}) {
        SCOPED_TRACE(testing::Message() << "collapsible " << c.collapsible << " fallback " << c.fallback);
        // LevelPlay took over from a failed AdMob banner.
        SetFlags(true, true);
        engine::GameObject* a = Owner("A");
        ads().PushBannerAppearance(a, BannerPosition::Bottom, true, true, false);
        rig.admob->BannerLoadFailed();
        ASSERT_EQ(ads().BannerMediation(), rig.levelPlay);
        // Changed after the takeover on purpose. The setup needs both flags on to bring LevelPlay
        // in as the fallback, and the flags under test then apply to the failure alone.
        SetFlags(c.collapsible, c.fallback);
        Forget();
        // When the place goes back, AdMob is shown at the last position through the one-argument
        // show, the mirror of the handover from AdMob.
        rig.levelPlay->BannerLoadFailed();
        EXPECT_EQ(Calls(), c.calls);
        ads().ClearBannerAppearance();
        engine::GameObject::Destroy(a);
    }
}

TEST_F(BannerFamily, WithCollapsibleBannersOffAnAdmobFailureStillHandsOverWithTheFallbackFlag) {
    SetFlags(true, true);
    engine::GameObject* a = Owner("A");
    ads().PushBannerAppearance(a, BannerPosition::Top, true, true, false);
    // AdMob already serves the banner here, so turning the collapsible flag off affects its
    // failure and not the choice of network at the push.
    SetFlags(false, true);
    Forget();
    rig.admob->BannerLoadFailed();
    EXPECT_EQ(Calls(), (std::vector<std::string>{"lp:ShowBanner:Top", "admob:DestroyBanner"}));
    Forget();
    ads().PopBannerAppearance(a, true);
    // No DestroyBanner is expected: the release on a hide needs both flags, unlike in the handover
    // test above.
    EXPECT_EQ(Calls(), (std::vector<std::string>{"lp:HideBanner"})) << "with one flag off LevelPlay keeps its banner";
}

// Sizes ----------------------------------------------------------------------------------------

class BannerFamilyAt320Dpi : public BannerFamily {
protected:
    // 320 dpi is twice the 160 dpi baseline, so the starting sizes double: a height of 50 becomes
    // 100, and an MREC of 300 by 250 becomes 600 by 500.
    BannerFamilyAt320Dpi() : BannerFamily(320.0f) {}
};

TEST_F(BannerFamilyAt320Dpi, SizesStartFromTheDeviceScale) {
    EXPECT_EQ(ads().BannerHeightInPixels(), 100.0f);
    EXPECT_EQ(ads().MrecHeightInPixels(), 500.0f);
    EXPECT_EQ(ads().MrecWidthInPixels(), 600.0f);
}

TEST_F(BannerFamily, ASizeIsTakenAndAnnouncedOnlyWhenItChangesAndNeverWhenItIsNoSize) {
    int bannerEvents = 0, mrecEvents = 0, overlayEvents = 0;
    ads().OnBannerHeightChanged().Add(engine::Delegate<void()>::FromLambda(this, [&] { ++bannerEvents; }));
    ads().OnMrecHeightChanged().Add(engine::Delegate<void()>::FromLambda(&mrecEvents, [&] { ++mrecEvents; }));
    ads().OnNativeOverlayHeightChanged().Add(
        engine::Delegate<void()>::FromLambda(&overlayEvents, [&] { ++overlayEvents; }));
    const float nan = std::numeric_limits<float>::quiet_NaN();
    // Each row reports a height on top of a stored 50. The comparison has no tolerance, so 50.001
    // counts as a change. Zero is a valid height and is announced, while NaN and negative values
    // leave the stored height alone and log one warning.
    struct Case {
        const char* name;
        float reported;
        float stored;  // from a stored 50
        int events;
        int warnings;
    };
    for (const Case c : {Case{"equal height", 50.0f, 50.0f, 0, 0}, Case{"taller", 62.5f, 62.5f, 1, 0},
                         Case{"a hair taller", 50.001f, 50.001f, 1, 0}, Case{"NaN", nan, 50.0f, 0, 1},
                         Case{"negative", -3.0f, 50.0f, 0, 1}, Case{"zero", 0.0f, 0.0f, 1, 0}}) {
        // The rule is the same for both networks, and neither has been asked to show a banner
        // here.
        for (ScriptedAdsMediation* adapter : {rig.levelPlay, rig.admob}) {
            SCOPED_TRACE(testing::Message() << c.name << " from " << adapter->AdPlatform());
            // Brings the stored height back to 50, since the case before may have left another
            // value.
            adapter->SetBannerHeightInPixels(50.0f);
            adapter->BannerLoaded();
            ASSERT_EQ(ads().BannerHeightInPixels(), 50.0f);
            // Reset after the preparation, because returning to 50 can raise an event itself.
            bannerEvents = 0;
            // The log count runs on through the test, so a case is judged by the difference.
            const int warningsBefore = rig.firebase.CountLogs(engine::LogLevel::Warning, "banner height");
            adapter->SetBannerHeightInPixels(c.reported);
            adapter->BannerLoaded();
            EXPECT_EQ(ads().BannerHeightInPixels(), c.stored);
            EXPECT_EQ(bannerEvents, c.events);
            EXPECT_EQ(rig.firebase.CountLogs(engine::LogLevel::Warning, "banner height") - warningsBefore, c.warnings);
        }
    }
    // MREC and overlay: the same rule, with the MREC width copied silently.
    rig.admob->SetMrecWidthInPixels(320.0f);
    rig.admob->SetMrecHeightInPixels(250.0f);  // as it started
    // The height is unchanged, so no event is raised, but the new width of 320 is taken all the
    // same. A listener that depends on the width is not told of it.
    rig.admob->MrecLoaded();
    EXPECT_EQ(mrecEvents, 0);
    EXPECT_EQ(ads().MrecWidthInPixels(), 320.0f);
    rig.admob->SetMrecHeightInPixels(267.0f);
    rig.admob->MrecLoaded();
    EXPECT_EQ(mrecEvents, 1);
    EXPECT_EQ(ads().MrecHeightInPixels(), 267.0f);
    // Equal to the value the controller starts with, so the first render reports no change.
    rig.admob->nativeOverlayHeight = 100.0f;
    rig.admob->NativeOverlayRendered();
    EXPECT_EQ(overlayEvents, 0) << "the overlay's starting height";
    // NaN differs from any number, itself included, so a plain comparison would take it for a
    // change. It has to be turned away first, with one warning.
    rig.admob->nativeOverlayHeight = nan;
    rig.admob->NativeOverlayRendered();
    EXPECT_EQ(overlayEvents, 0);
    EXPECT_EQ(rig.firebase.CountLogs(engine::LogLevel::Warning, "native overlay height"), 1);
    rig.admob->nativeOverlayHeight = 180.0f;
    rig.admob->NativeOverlayRendered();
    EXPECT_EQ(overlayEvents, 1);
    EXPECT_EQ(ads().NativeOverlayHeightInPixels(), 180.0f);
}

// The app going to the background and back reaches both networks.
TEST_F(BannerFamily, PauseAndResumeReachLevelPlayAndAdmobsBannerRefresh) {
    // Drops earlier calls, so the exact lists below hold nothing but the reactions to the two
    // notifications.
    Forget();
    rig.firebase.scene().SendApplicationPause(true);
    rig.firebase.scene().SendApplicationPause(false);
    // LevelPlay is told of both changes through one method with a flag, while AdMob has just its
    // banner refresh stopped and started. Neither list contains a show or a hide, so going to the
    // background leaves the banner itself untouched.
    EXPECT_EQ(rig.levelPlay->Calls(), (std::vector<std::string>{"OnApplicationPause:true", "OnApplicationPause:false"}));
    EXPECT_EQ(rig.admob->Calls(), (std::vector<std::string>{"PauseBannerAutoRefresh", "ResumeBannerAutoRefresh"}));
}

}  // namespace
}  // namespace ads_mediation_banner_test
