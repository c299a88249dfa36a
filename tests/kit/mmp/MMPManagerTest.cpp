// Attribution from the kit's side: the start from the settings asset, the
// events counted by token, and the Adjust id handed to Firebase.
#include <optional>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/Time.h"
#include "kit/mmp/AttributionTestRig.h"

namespace mmp_manager_test {
namespace {

using platform::adjust::StandInSettings;
using testrig::AttributionRig;
using testrig::FirebaseRig;

// The second Initialize must be dropped by the manager itself. The absence of an "already started"
// warning shows that it never got as far as the attribution service.
TEST(MMPManager, StartsOnceWithTheSettingsTokenInProductionWithErrorLogsAndBackgroundSending) {
    AttributionRig rig;
    AttributionRig::Mmp().Initialize();
    AttributionRig::Mmp().Initialize();
    auto start = rig.AttributionLines("start");
    // An ASSERT, because the checks below index the first element.
    ASSERT_EQ(start.size(), 1u);
    EXPECT_EQ(start[0]["app_token"], "test-android-adjust-token");
    EXPECT_EQ(start[0]["environment"], "production");
    EXPECT_EQ(start[0]["log_level"], "error");
    EXPECT_EQ(start[0]["send_in_background"], true);
    EXPECT_EQ(start[0]["launch_deferred_deep_link"], false) << "nothing in the game sets a deep-link receiver";
    EXPECT_EQ(rig.firebase.CountLogs(engine::LogLevel::Warning, "already started"), 0);
    EXPECT_EQ(AttributionRig::Mmp().AttRequestedTimestamp(), 0);
    EXPECT_FALSE(AttributionRig::Mmp().AttRequesting());
    EXPECT_EQ(AttributionRig::Mmp().AppsFlyerDevKey(), "test-apps-flyer-dev-key");
    EXPECT_EQ(AttributionRig::Mmp().AppsFlyerAppId(), engine::Device::facts().packageIdentifier);
}

TEST(MMPManager, AnEmptyTokenSendsNothing) {
    AttributionRig rig;
    rig.StartServices();
    AttributionRig::Mmp().LogEvent("");
    // The non-empty token proves that counting works, so the missing empty one was really ignored.
    AttributionRig::Mmp().LogEvent("abc123");
    EXPECT_EQ(rig.CountedTokens(), std::vector<std::string>{"abc123"});
    EXPECT_EQ(rig.firebase.CountLogs(engine::LogLevel::Warning, "Adjust"), 0) << "ignored without a message";
}

TEST(MMPManager, TheAdjustIdBecomesTheFirebaseUserIdAtTheFirstPollAfterItArrives) {
    struct Case {
        const char* name;
        // Seconds until the id arrives. Zero means it is there from the start, and an empty value
        // means it never comes.
        std::optional<double> adidDelay;
        bool firebaseFirst;
    };
    // The delay of 2.05 s falls between polls spaced 0.2 s apart, so the id can't be picked up the
    // moment it arrives. The upper bound is then 2.05 + 0.2 + 1/30, about 2.28 s; for the 1 s case
    // it is about 1.23 s.
    for (const Case& c : {Case{"arrives after 1 s", 1.0, true}, Case{"arrives after 2.05 s", 2.05, true},
                          Case{"known before Firebase is ready", 0.0, false}, Case{"never", std::nullopt, true}}) {
        SCOPED_TRACE(c.name);
        AttributionRig rig;
        StandInSettings settings;
        settings.adid = "adjust-id-1";
        settings.adidDelay = c.adidDelay;
        StandInSettings::Configure(settings);
        if (c.firebaseFirst) {
            FirebaseRig::Manager().Initialize(false);
            rig.firebase.RunUntil([] { return FirebaseRig::Manager().IsInitialized(); });
        }
        // Taken after Firebase is ready, so its start-up time does not count against the bound.
        const double start = engine::Time::unscaledTime();
        AttributionRig::Mmp().Initialize();
        if (!c.firebaseFirst) {
            // The id is already known by now, so only Firebase's readiness can be holding back the
            // hand-over.
            rig.firebase.RunFor(0.5);
            EXPECT_TRUE(rig.FirebaseUserIds().empty()) << "Firebase is not ready yet";
            FirebaseRig::Manager().Initialize(false);
            rig.firebase.RunUntil([] { return FirebaseRig::Manager().IsInitialized(); });
            // No further frame runs between readiness and this check, so waiting for another poll
            // would fail it.
            EXPECT_EQ(rig.FirebaseUserIds(), std::vector<std::string>{"adjust-id-1"}) << "set right after";
            continue;
        }
        if (!c.adidDelay) {
            rig.firebase.RunFor(10);
            EXPECT_TRUE(rig.FirebaseUserIds().empty()) << "Firebase keeps its own user id";
            continue;
        }
        // The result is not checked here: if the wait runs out, the list is still empty and the
        // comparison below fails.
        rig.firebase.RunUntil([&rig] { return !rig.FirebaseUserIds().empty(); }, 5);
        const double setAfter = engine::Time::unscaledTime() - start;
        EXPECT_EQ(rig.FirebaseUserIds(), std::vector<std::string>{"adjust-id-1"});
        EXPECT_GE(setAfter, *c.adidDelay);
        EXPECT_LE(setAfter, *c.adidDelay + 0.2 + 1.0 / 30) << "within one poll (and a frame) of its arrival";
        // Five more poll intervals, in which a hand-over that had not ended would set the id
        // again.
        rig.firebase.RunFor(1);
        EXPECT_EQ(rig.FirebaseUserIds().size(), 1u) << "the hand-over ends once the id is known";
    }
}

TEST(MMPManager, AHandOverStillWaitingWhenTheManagerIsDroppedEndsWithoutTouchingIt) {
    AttributionRig rig;
    StandInSettings settings;
    // An empty delay means the id never arrives, so the polling can't end by finding it.
    settings.adidDelay.reset();
    StandInSettings::Configure(settings);
    // The scene may run routines of its own, so the test compares with this baseline and not with
    // zero.
    const std::size_t before = rig.firebase.scene().routines().RunningCount();
    AttributionRig::Mmp().Initialize();
    rig.firebase.RunFor(1);
    ASSERT_EQ(rig.firebase.scene().routines().RunningCount(), before + 1) << "polling";
    // Drops the manager while its routine is waiting. The routine has to notice this and finish,
    // which brings the count back to the baseline.
    QuorvaneFoundation::MMP::MMPManager::ResetInstance();
    rig.firebase.RunFor(0.1);
    EXPECT_EQ(rig.firebase.scene().routines().RunningCount(), before);
}

TEST(MMPManager, TheAdvertisingIdAndADeferredDeepLinkArriveOnTheMainThread) {
    AttributionRig rig;
    StandInSettings settings;
    settings.deferredDeepLink = "curbside://level/4";
    StandInSettings::Configure(settings);
    std::optional<std::string> deepLink, advertisingId;
    // Both start as true, so a callback that never runs fails the checks below instead of passing
    // unnoticed.
    bool deepLinkOnWorker = true, idOnWorker = true;
    // Registered before Initialize, so the receiver is in place when attribution starts and the
    // link arrives.
    AttributionRig::Mmp().SetDeferredDeepLinkCallback([&](std::string link) {
        deepLink = std::move(link);
        // The thread has to be asked for inside the callback; the test body could only report its
        // own.
        deepLinkOnWorker = platform::standin::StandInBackend::Get().OnWorkerThread();
    });
    AttributionRig::Mmp().Initialize();
    AttributionRig::Mmp().GetAdvertisingId([&](std::string id) {
        advertisingId = std::move(id);
        idOnWorker = platform::standin::StandInBackend::Get().OnWorkerThread();
    });
    rig.firebase.RunFor(0.5);
    EXPECT_EQ(deepLink, "curbside://level/4");
    EXPECT_EQ(advertisingId, settings.googleAdId);
    EXPECT_FALSE(deepLinkOnWorker);
    EXPECT_FALSE(idOnWorker);
}

}  // namespace
}  // namespace mmp_manager_test
