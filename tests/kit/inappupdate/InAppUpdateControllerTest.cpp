// The update check on the kit object against the Firebase and store
// stand-ins: the version rule, what is asked of the store, and what the
// player's run sees when an immediate update returns.
#include <gtest/gtest.h>

#include "engine/GameObject.h"
#include "kit/firebase/FirebaseTestRig.h"
#include "kit/inappupdate/AppVersion.h"
#include "kit/inappupdate/InAppUpdateController.h"
#include "platform/play/StandInSettings.h"

namespace in_app_update_controller_test {
namespace {

using engine::LogLevel;
using platform::play::UpdateOutcome;
using QuorvaneFoundation::InAppUpdate::AppVersion;
using QuorvaneFoundation::InAppUpdate::InAppUpdateController;
using testrig::FirebaseRig;

TEST(AppVersion, ComparesPartByPartWithAMissingPartLowest) {
    // value() throws on text that does not parse, so this helper is for well-formed versions only.
    auto v = [](const char* text) { return AppVersion::Parse(text).value(); };
    EXPECT_LT(v("1.2.0"), v("1.3.0"));
    EXPECT_EQ(v("1.3.0"), v("1.3.0"));
    // A missing third part ranks below a zero, so these two are not equal.
    EXPECT_LT(v("1.2"), v("1.2.0"));
    // Parts compare as numbers: the second parts, 9 and 10, decide before the missing third part
    // matters. A text comparison would put "1.10" first.
    EXPECT_LT(v("1.9.9"), v("1.10"));
    EXPECT_LT(v("2.0.0.0"), v("2.0.0.1"));
    // Two to four plain numbers are accepted, so one part or five fail, as do empty parts, signs,
    // spaces and suffixes. The last entry is too large for a 32-bit integer.
    for (const char* bad : {"", "1", "9", "1.2.3.4.5", "1..2", ".1.2", "1.2.", "v1.2", "1.2-beta", " 1.2", "1.-2",
                            "+1.2", "1.99999999999"})
        EXPECT_FALSE(AppVersion::Parse(bad).has_value()) << bad;
}

struct UpdateCase {
    const char* name;
    const char* appVersion;
    const char* remoteVersion;  // null: the server file does not name it
    bool fetchSucceeds;
    bool infoSucceeds;
    bool available;
    UpdateOutcome outcome;
    bool asksStore;
    bool startsUpdate;
    int notUpdated;  // OnAppNotUpdated raised
    int errors;      // "There's an error while self update app"
    int warnings;
};

// GoogleTest finds this by argument-dependent lookup and prints the case name on a failure instead
// of the bytes of the struct.
void PrintTo(const UpdateCase& c, std::ostream* os) { *os << c.name; }

class InAppUpdate : public ::testing::TestWithParam<UpdateCase> {};

TEST_P(InAppUpdate, FollowsTheVersionRule) {
    const UpdateCase& c = GetParam();
    FirebaseRig rig(c.appVersion);
    rig.Configure([&](auto& s) { s.fetchSucceeds = c.fetchSucceeds; });
    // Without a file the remote value falls back to the in-app default, which is the app's own
    // version.
    if (c.remoteVersion) rig.WriteServerFile(std::string(R"({"qvn_latest_version": ")") + c.remoteVersion + "\"}");
    platform::play::StandInSettings play;
    play.updateInfoSucceeds = c.infoSucceeds;
    play.updateAvailable = c.available;
    play.updateOutcome = c.outcome;
    // Set before the controller exists, so its first request to the store already sees this case's
    // answers.
    platform::play::StandInSettings::Configure(play);

    std::vector<std::string> updateActions;
    auto trace = engine::Trace::Connect([&](const engine::Trace::Json& line) {
        if (line["type"] == "update") updateActions.push_back(line["action"].get<std::string>());
    });

    auto* controller = engine::GameObject::Create("QuorvaneSDK")->AddComponent<InAppUpdateController>();
    EXPECT_EQ(InAppUpdateController::Instance(), controller);
    int notUpdated = 0;
    controller->OnAppNotUpdated.Add(engine::Delegate<void()>::FromLambda(&notUpdated, [n = &notUpdated] { ++*n; }));
    EXPECT_TRUE(controller->Loading());
    // The manager has not been initialised yet, so the controller has nothing to compare and must
    // keep loading, without raising its event.
    rig.RunFor(1.0);
    EXPECT_TRUE(controller->Loading()) << "waits for the remote values";
    EXPECT_EQ(notUpdated, 0);

    FirebaseRig::Manager().InitializeFirebaseRemoteConfig({});
    FirebaseRig::Manager().Initialize(false);
    ASSERT_TRUE(rig.RunUntil([&] { return !controller->Loading(); }));
    // Loading can end before the store's update flow has returned, so these seconds let the
    // outcome, and any event or error it causes, arrive.
    rig.RunFor(3.0);

    const bool asked = std::find(updateActions.begin(), updateActions.end(), "info_request") != updateActions.end();
    const bool started = std::find(updateActions.begin(), updateActions.end(), "start_immediate") != updateActions.end();
    EXPECT_EQ(asked, c.asksStore);
    EXPECT_EQ(started, c.startsUpdate);
    EXPECT_EQ(notUpdated, c.notUpdated);
    EXPECT_EQ(rig.CountLogs(LogLevel::Error, "There's an error while self update app"), c.errors);
    EXPECT_EQ(rig.CountLogs(LogLevel::Warning, "InAppUpdateController"), c.warnings);

    // StartUpdate runs the step again on what the check found.
    controller->StartUpdate();
    rig.RunFor(3.0);
    // The second run must end like the first: a cancelled update goes from 1 to 2, and a
    // restarting one stays at 0. The same holds for rows that never ask the store.
    EXPECT_EQ(notUpdated, 2 * c.notUpdated);
    // These settings are process-wide and the rig does not reset them, so the defaults are put
    // back for later tests.
    platform::play::StandInSettings::Configure({});
}

// Rows differ in what stops the update. With 1.2.0 against 1.3.0 the store is asked; with 9.0 on
// the server but a failed fetch, 1.3.0 is compared with itself and nothing is asked. The text
// "1.3.0-beta" does not parse, which gives one warning and no request. The lambda at the end turns
// each name into part of the test name, so names must be unique and made of letters, digits or
// underscores.
INSTANTIATE_TEST_SUITE_P(
    InAppUpdateController, InAppUpdate,
    ::testing::Values(
        UpdateCase{"OlderAppAndAnUpdateThatRestarts", "1.2.0", "1.3.0", true, true, true, UpdateOutcome::Restart, true,
                   true, 0, 0, 0},
        UpdateCase{"OlderAppAndAnUpdateThatIsCancelled", "1.2.0", "1.3.0", true, true, true, UpdateOutcome::Cancelled,
                   true, true, 1, 1, 0},
        UpdateCase{"SameVersionAsksNothing", "1.3.0", "1.3.0", true, true, true, UpdateOutcome::Cancelled, false, false,
                   1, 0, 0},
        UpdateCase{"TheDefaultIsTheAppsOwnVersion", "1.3.0", nullptr, true, true, true, UpdateOutcome::Cancelled, false,
                   false, 1, 0, 0},
        UpdateCase{"AFailedFetchComparesWithTheDefault", "1.3.0", "9.0", false, true, true, UpdateOutcome::Cancelled,
                   false, false, 1, 0, 0},
        UpdateCase{"AMissingPartCountsLower", "1.2", "1.2.0", true, true, false, UpdateOutcome::Cancelled, true, false,
                   1, 0, 0},
        UpdateCase{"AFailedInformationRequestIsNoUpdate", "1.2.0", "1.3.0", true, false, true,
                   UpdateOutcome::Cancelled, true, false, 1, 0, 0},
        UpdateCase{"AVersionTextThatIsNotNumbersIsNoUpdate", "1.2.0", "1.3.0-beta", true, true, true,
                   UpdateOutcome::Cancelled, false, false, 1, 0, 1}),
    [](const auto& paramInfo) { return std::string(paramInfo.param.name); });

}  // namespace
}  // namespace in_app_update_controller_test
