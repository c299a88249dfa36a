#include <gtest/gtest.h>

#include <optional>

#include "kit/firebase/FirebaseManager.h"
#include "kit/firebase/FirebaseTestRig.h"

namespace firebase_manager_test {
namespace {

using engine::LogLevel;
using nlohmann::ordered_json;
using platform::firebase::DependencyStatus;
using QuorvaneFoundation::Firebase::FirebaseManager;
using testrig::FirebaseRig;

// The rig has to stay declared before the reference. Its constructor drops the old manager
// instance, so a reference taken earlier could point at an object that is gone.
class FirebaseManagerTest : public ::testing::Test {
protected:
    // This version comes back in the read tests as the in-app default of qvn_latest_version.
    FirebaseRig rig{"3.4.5"};
    FirebaseManager& manager = FirebaseRig::Manager();

    void InitializeAndWait(bool messaging = true) {
        manager.Initialize(messaging);
        // A failed ASSERT leaves only this helper, not the test that called it, so the test body
        // still runs on after the failure is recorded.
        ASSERT_TRUE(rig.RunUntil([&] { return manager.IsInitialized(); }));
    }
    // Waits for either flag, so it returns true for a failed fetch too. Callers must still check
    // which of the two was set.
    bool WaitForFetchOutcome() {
        return rig.RunUntil([&] { return manager.IsRemoteConfigFetched() || manager.IsRemoteConfigFetchError(); });
    }
};

// Analytics held back ------------------------------------------------------------

TEST_F(FirebaseManagerTest, CallsBeforeReadinessAreReplayedInOrderEventsBeforeProperties) {
    // An integer, a string and a double, to show that each keeps its JSON type and its position
    // through the queue.
    manager.LogFirebaseEvent("first", {{"level", 3}, {"where", "home"}, {"ratio", 0.5}});
    // Set between two events on purpose: the expected order below puts it after "third", so the
    // replay keeps order within events but not between events and properties.
    manager.SetFirebaseProperty("total_coins", "50");
    manager.LogFirebaseEvent("second", {});
    manager.LogFirebaseEvent("third", {});
    manager.SetFirebaseUserId("user-a");
    manager.SetFirebaseUserId("user-b");
    rig.RunFor(1.0);
    EXPECT_TRUE(rig.sent.empty()) << "nothing reaches the services before initialisation";

    InitializeAndWait();

    // SentNames covers events and properties only. The user id is checked through the events file
    // instead.
    EXPECT_EQ(rig.SentNames(), (std::vector<std::string>{"first", "second", "third", "total_coins"}));
    EXPECT_EQ(rig.sent[0]["params"], ordered_json::parse(R"([["level",3],["where","home"],["ratio",0.5]])"));
    EXPECT_EQ(rig.sent[3]["type"], "property");
    EXPECT_EQ(rig.sent[3]["value"], "50");
    auto file = rig.EventsFileLines();
    // Three events, one property and one user id make 5. If both remembered ids were sent, there
    // would be 6 lines.
    ASSERT_EQ(file.size(), 5u);
    EXPECT_EQ(file.back(), ordered_json::parse(R"({"type":"user_id","value":"user-b"})"))
        << "the last remembered id is the one set";
}

// Initialising a manager that is already ready must not send the queue again, so the count stays
// at 3 after the second call.
TEST_F(FirebaseManagerTest, CallsAfterReadinessAreSentAtOnceAndNotReplayed) {
    manager.LogFirebaseEvent("queued", {});
    InitializeAndWait();
    // No frame runs between these two calls and the check, so they have to reach the trace within
    // the call itself.
    manager.LogFirebaseEvent("direct", {{"n", 1}});
    manager.SetFirebaseProperty("p", "v");
    EXPECT_EQ(rig.SentNames(), (std::vector<std::string>{"queued", "direct", "p"}));

    manager.Initialize(true);
    rig.RunFor(1.0);
    EXPECT_EQ(rig.sent.size(), 3u);
}

// No frame runs between the two calls, so the second arrives while the first is still unanswered.
// A replay for each call would give "once" twice.
TEST_F(FirebaseManagerTest, TwoInitializeCallsBeforeTheAnswerReplayTheQueueOnce) {
    manager.LogFirebaseEvent("once", {});
    manager.Initialize(true);
    manager.Initialize(true);
    rig.RunFor(1.0);
    EXPECT_EQ(rig.SentNames(), std::vector<std::string>{"once"});
}

TEST_F(FirebaseManagerTest, UnavailableDependenciesLeaveTheGameOnDefaultsWithEventsQueued) {
    rig.Configure([](auto& s) { s.dependencyStatus = DependencyStatus::UnavailableMissing; });
    // The value 999 is there to be ignored: reading 120 below shows that the server file never
    // reached the reads.
    rig.WriteServerFile(R"({"qvn_collapsible_banner_interval": 999})");
    manager.LogFirebaseEvent("held", {});
    manager.Initialize(true);
    manager.InitializeFirebaseRemoteConfig({});
    rig.RunFor(3.0);

    EXPECT_EQ(rig.CountLogs(LogLevel::Error, "Could not resolve all Firebase dependencies: UnavailableMissing"), 1);
    EXPECT_FALSE(manager.IsInitialized());
    EXPECT_TRUE(rig.sent.empty());
    // Neither flag is set, which is a third state beside fetched and failed. Code that waits for
    // one of the two without a timeout would wait forever here.
    EXPECT_FALSE(manager.IsRemoteConfigFetched());
    EXPECT_FALSE(manager.IsRemoteConfigFetchError());
    EXPECT_EQ(manager.GetRCLongValue("qvn_collapsible_banner_interval"), 120);
    EXPECT_FALSE(platform::firebase::Crashlytics::ReportUncaughtExceptionsAsFatal());
}

// The rig switches this flag off when it is built, so finding it on proves that initialisation did
// it.
TEST_F(FirebaseManagerTest, InitialisationSwitchesCrashReportsToFatal) {
    InitializeAndWait();
    EXPECT_TRUE(platform::firebase::Crashlytics::ReportUncaughtExceptionsAsFatal());
}

// Reads --------------------------------------------------------------------------

struct DefaultRead {
    const char* key;
    bool asBool;
    std::int64_t asLong;
    double asDouble;
    // Empty means the key has no default at all. The other getters can't show this, because they
    // answer false or zero for such a key.
    std::optional<std::string> asString;
};

TEST_F(FirebaseManagerTest, ReadsBeforeReadinessAnswerFromTheInAppDefaults) {
    // Each row reads one default through all four getters. The number 120 reads as true, 120,
    // 120.0 and "120", while "3.4.5" is not a number and gives false, 0 and 0.0 with its text
    // intact. Booleans read as 1 or 0, and as the capitalised texts "True" and "False".
    const DefaultRead cases[] = {
        {"qvn_collapsible_banner_interval", true, 120, 120.0, "120"},
        {"qvn_latest_version", false, 0, 0.0, "3.4.5"},
        {"collapsible_banner_enabled", true, 1, 1.0, "True"},
        {"collapsible_banner_expand_on_refresh_enabled", false, 0, 0.0, "False"},
        {"enable_collapsible_banner_from_day", false, 0, 0.0, "0"},
        {"no_such_key", false, 0, 0.0, std::nullopt},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.key);
        EXPECT_EQ(manager.GetRCBoolValue(c.key), c.asBool);
        EXPECT_EQ(manager.GetRCLongValue(c.key), c.asLong);
        EXPECT_DOUBLE_EQ(manager.GetRCDoubleValue(c.key), c.asDouble);
        EXPECT_EQ(manager.GetRCStringValue(c.key), c.asString);
    }
    EXPECT_FALSE(manager.IsRemoteConfigReady());
}

// Initialize is not called, so the merge has to show at once. The total of 18 includes game_only
// as the one new key; adding the interval a second time would make it 19.
TEST_F(FirebaseManagerTest, GameDefaultsMergeOverTheKitTable) {
    manager.InitializeFirebaseRemoteConfig({{"qvn_collapsible_banner_interval", std::int64_t{45}},
                                            {"game_only", std::string("x")}});
    EXPECT_EQ(manager.GetRCLongValue("qvn_collapsible_banner_interval"), 45);
    EXPECT_EQ(manager.GetRCStringValue("game_only"), "x");
    EXPECT_EQ(manager.DefaultRemoteConfigValues().size(), 18u) << "an existing key is replaced, not added";
}

// Fetch ----------------------------------------------------------------------------

TEST_F(FirebaseManagerTest, SuccessfulFetchActivatesServerValuesAndTellsListeners) {
    rig.WriteServerFile(R"({"qvn_collapsible_banner_interval": 90})");
    std::vector<bool> told;
    // The vector keeps every call, so comparing it with a single true also catches a listener that
    // is told twice.
    auto listener = FirebaseManager::FetchCompletedCallback::FromLambda(&told, [t = &told](bool ok) { t->push_back(ok); });
    manager.AddOnRemoteConfigFetchCompleted(listener);

    // Asked for before the manager is ready, so the request has to be remembered until
    // initialisation finishes.
    manager.InitializeFirebaseRemoteConfig({});
    manager.Initialize(true);
    ASSERT_TRUE(WaitForFetchOutcome());

    EXPECT_TRUE(manager.IsRemoteConfigFetched());
    EXPECT_FALSE(manager.IsRemoteConfigFetchError());
    EXPECT_EQ(told, std::vector<bool>{true});
    EXPECT_EQ(manager.GetRCLongValue("qvn_collapsible_banner_interval"), 90);
    EXPECT_EQ(manager.GetRCStringValue("qvn_latest_version"), "3.4.5") << "keys the server lacks keep their default";
    EXPECT_EQ(rig.CountLogs(LogLevel::Info, "Remote data loaded and ready for use. Last fetch time "), 1);
}

// The reverse order of the test above: readiness has already passed, so this call must start the
// fetch itself or the wait runs out.
TEST_F(FirebaseManagerTest, RemoteConfigRequestedAfterInitialisationStartsAtOnce) {
    InitializeAndWait();
    manager.InitializeFirebaseRemoteConfig({});
    ASSERT_TRUE(WaitForFetchOutcome());
    EXPECT_TRUE(manager.IsRemoteConfigFetched());
}

// Two ways to fail: the fetch ends with a failed status, or it never reports completion. Only the
// second is expected to log the "hasn't finished" line.
struct FailedFetch {
    const char* name;
    bool succeeds;
    bool completes;
    int unfinishedLines;
};

// A plain TEST, because each row needs its own rig. The rig's destructor drops the manager at the
// end of a row, so flags and listeners don't leak into the next.
TEST(FirebaseManagerFetch, FailedFetchSetsOnlyTheErrorFlag) {
    const FailedFetch cases[] = {
        {"failed status", false, true, 0},
        {"never completed", true, false, 1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        FirebaseRig local;
        FirebaseManager& m = FirebaseRig::Manager();
        local.Configure([&](auto& s) {
            s.fetchSucceeds = c.succeeds;
            s.fetchCompletes = c.completes;
        });
        local.WriteServerFile(R"({"qvn_collapsible_banner_interval": 90})");
        std::vector<bool> told;
        m.AddOnRemoteConfigFetchCompleted(
            FirebaseManager::FetchCompletedCallback::FromLambda(&told, [t = &told](bool ok) { t->push_back(ok); }));
        m.InitializeFirebaseRemoteConfig({});
        m.Initialize(false);
        ASSERT_TRUE(local.RunUntil([&] { return m.IsRemoteConfigFetched() || m.IsRemoteConfigFetchError(); }));
        // The extra second gives a late second notification time to appear. The list must still
        // hold a single false.
        local.RunFor(1.0);

        EXPECT_TRUE(m.IsRemoteConfigFetchError());
        EXPECT_FALSE(m.IsRemoteConfigFetched());
        EXPECT_EQ(told, std::vector<bool>{false});
        // The server file says 90, so 120 shows that a failed fetch leaves the defaults in force.
        EXPECT_EQ(m.GetRCLongValue("qvn_collapsible_banner_interval"), 120);
        EXPECT_EQ(local.CountLogs(LogLevel::Error, "Firebase Remote Config Retrieval hasn't finished."),
                  c.unfinishedLines);
    }
}

TEST_F(FirebaseManagerTest, RemovedListenerIsNotTold) {
    int calls = 0;
    // One lambda expression on one receiver: every callback built here is the same callback.
    auto listener = [&calls] {
        return FirebaseManager::FetchCompletedCallback::FromLambda(&calls, [c = &calls](bool) { ++*c; });
    };
    manager.AddOnRemoteConfigFetchCompleted(listener());
    EXPECT_TRUE(manager.RemoveOnRemoteConfigFetchCompleted(listener()));
    manager.InitializeFirebaseRemoteConfig({});
    manager.Initialize(false);
    ASSERT_TRUE(WaitForFetchOutcome());
    // The fetch outcome was awaited first, so zero means the listener was skipped and not that the
    // fetch was still running.
    EXPECT_EQ(calls, 0);
}

// Messaging ------------------------------------------------------------------------

TEST_F(FirebaseManagerTest, MessagingLogsTokensWithoutTheirTextAndMessagesWithTheirSender) {
    rig.Configure([](auto& s) { s.registrationToken = "secret-token-42"; });
    InitializeAndWait(true);
    rig.RunFor(1.0);
    platform::firebase::FirebaseMessaging::SimulateIncomingMessage({"sender-7", "hello"});
    rig.RunFor(1.0);

    EXPECT_EQ(rig.CountLogs(LogLevel::Info, "registration token"), 1);
    // The token text must stay out of the log, although the line announcing its arrival is there.
    EXPECT_EQ(rig.CountLogs(LogLevel::Info, "secret-token-42"), 0);
    EXPECT_EQ(rig.CountLogs(LogLevel::Info, "Received a new message from: sender-7"), 1);
}

TEST_F(FirebaseManagerTest, MessagingRequestedLaterIsAttachedOnce) {
    InitializeAndWait(false);
    platform::firebase::FirebaseMessaging::SimulateIncomingMessage({"early", ""});
    rig.RunFor(1.0);
    EXPECT_EQ(rig.CountLogs(LogLevel::Info, "Received a new message from: early"), 0);

    manager.InitializeFirebaseMessaging();
    // A second attachment would log "late" twice, so the counts of 1 below show that the repeated
    // call has no effect.
    manager.InitializeFirebaseMessaging();
    platform::firebase::FirebaseMessaging::SimulateIncomingMessage({"late", ""});
    rig.RunFor(1.0);
    EXPECT_EQ(rig.CountLogs(LogLevel::Info, "Received a new message from: late"), 1);
    EXPECT_EQ(rig.CountLogs(LogLevel::Info, "registration token"), 1);
}

}  // namespace
}  // namespace firebase_manager_test
