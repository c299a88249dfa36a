// The sandbox document as the stand-ins receive it: through the back end,
// into the Firebase stand-in's settings, with one error line per fault.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "engine/Log.h"
#include "platform/firebase/StandInSettings.h"
#include "platform/standin/Sandbox.h"
#include "platform/standin/StandInBackend.h"

namespace sandbox_test {
namespace {

using platform::firebase::DependencyStatus;
using platform::firebase::StandInSettings;
using platform::standin::Sandbox;
using platform::standin::StandInBackend;

// Feeds documents to the back end and gathers the error lines they cause, so each test can check
// the resulting settings and the complaints together.
class SandboxTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The lambda writes into this fixture's errors, so TearDown has to remove the sink before
        // the object goes.
        sink = engine::Log::AddSink([this](engine::LogLevel level, std::string_view text) {
            if (level == engine::LogLevel::Error) errors.emplace_back(text);
        });
    }
    void TearDown() override {
        engine::Log::RemoveSink(sink);
        StandInBackend::Get().Reset();
    }

    // The second argument is the name that error lines begin with.
    void Use(const std::string& text) { StandInBackend::Get().UseSandbox(Sandbox::FromText(text, "sandbox.json")); }

    int sink = 0;
    std::vector<std::string> errors;
};

TEST_F(SandboxTest, NoFileNoSectionOrAnEmptySectionKeepsTheHealthyDefaults) {
    const StandInSettings healthy;
    for (const std::string text : {R"({})", R"({"firebase": {}})"}) {
        // Moves the setting away from its default first. Finding it back at the default then shows
        // that the document was applied, not that nothing happened.
        StandInSettings::Configure({.fetchSucceeds = false});
        Use(text);
        EXPECT_EQ(StandInSettings::Current().fetchSucceeds, healthy.fetchSucceeds) << text;
        EXPECT_EQ(StandInSettings::Current().fetchLatency, healthy.fetchLatency) << text;
    }
    StandInSettings::Configure({.fetchSucceeds = false});
    // A file that doesn't exist counts as no sandbox: defaults apply and no error is logged.
    StandInBackend::Get().UseSandbox(Sandbox::FromFile("/nonexistent/curbside/sandbox.json"));
    EXPECT_TRUE(StandInSettings::Current().fetchSucceeds);
    // The message is built only when the check fails, so front() isn't called on an empty list.
    EXPECT_TRUE(errors.empty()) << errors.front();
}

TEST_F(SandboxTest, ASectionWithOneMemberChangesThatMemberOnly) {
    Use(R"({"firebase": {"fetch_latency": 2.5}})");
    const StandInSettings got = StandInSettings::Current();
    const StandInSettings healthy;
    EXPECT_EQ(got.fetchLatency, 2.5);
    // The members the section leaves out are compared with a fresh StandInSettings, so the test
    // holds even if the defaults change.
    EXPECT_EQ(got.dependencyCheckLatency, healthy.dependencyCheckLatency);
    EXPECT_EQ(got.fetchSucceeds, healthy.fetchSucceeds);
    EXPECT_EQ(got.registrationToken, healthy.registrationToken);
    EXPECT_EQ(got.dependencyStatus, DependencyStatus::Available);
    EXPECT_TRUE(errors.empty());
}

TEST_F(SandboxTest, EveryMemberIsRead) {
    // The five latencies are all different, so two members read into each other's place would show
    // in the list below.
    Use(R"({"firebase": {"dependency_status": "unavailable_missing", "fetch_succeeds": false,
        "fetch_completes": false, "registration_token": "", "dependency_check_latency": 1,
        "set_defaults_latency": 2, "fetch_latency": 3, "activate_latency": 4, "messaging_latency": 5}})");
    const StandInSettings got = StandInSettings::Current();
    EXPECT_EQ(got.dependencyStatus, DependencyStatus::UnavailableMissing);
    EXPECT_FALSE(got.fetchSucceeds);
    EXPECT_FALSE(got.fetchCompletes);
    EXPECT_EQ(got.registrationToken, "");
    EXPECT_EQ((std::vector<double>{got.dependencyCheckLatency, got.setDefaultsLatency, got.fetchLatency,
                                   got.activateLatency, got.messagingLatency}),
              (std::vector<double>{1, 2, 3, 4, 5}));
    EXPECT_TRUE(errors.empty());
}

// Each document has one fault; the error line names the document and the
// member, the faulty member keeps its default, and whatever else the
// document says still applies where it could be read.
struct BadSandbox {
    const char* name;
    const char* text;
    // Only a part of the expected line; the test searches for it inside the logged text.
    const char* error;
    double fetchLatency;  // what the readable rest of the document left
};

// Cases print by name in test lists and failure messages, not as bytes.
void PrintTo(const BadSandbox& c, std::ostream* os) { *os << c.name; }

// Takes the sink and Use() from the common fixture and adds the case as a parameter.
class SandboxFaultTest : public SandboxTest, public ::testing::WithParamInterface<BadSandbox> {};

TEST_P(SandboxFaultTest, GivesOneErrorLineAndKeepsTheDefault) {
    StandInSettings::Configure({.fetchSucceeds = false});
    Use(GetParam().text);
    // The message is needed only when the count isn't 1. The list is then either empty or has at
    // least two entries, so errors[1] exists whenever it is read.
    ASSERT_EQ(errors.size(), 1u) << (errors.empty() ? "" : errors[1]);
    EXPECT_NE(errors[0].find(GetParam().error), std::string::npos) << errors[0];
    // rfind with position 0 can match only at the start, so this checks that the line begins with
    // the document's name.
    EXPECT_EQ(errors[0].rfind("sandbox.json: ", 0), 0u) << errors[0];
    // Starting from false, this can be true only if the default came back. It also shows that the
    // "no" of one case and the false under the misspelt vendor of another had no effect.
    EXPECT_TRUE(StandInSettings::Current().fetchSucceeds);
    EXPECT_EQ(StandInSettings::Current().dependencyStatus, DependencyStatus::Available);
    EXPECT_EQ(StandInSettings::Current().fetchLatency, GetParam().fetchLatency);
}

// The last number tells how much of the document survived. It is 0.4, the default, where the
// document or section could not be used or the latency itself was faulty, as in the first case,
// whose missing braces lose the 2 as well. It is 2 where the fault lay elsewhere and the latency
// still applied.
INSTANTIATE_TEST_SUITE_P(
    Sandbox, SandboxFaultTest,
    ::testing::Values(
        BadSandbox{"NotJson", R"({"firebase": {"fetch_latency": 2)", "not valid JSON", 0.4},
        BadSandbox{"NotAnObject", R"([{"firebase": {}}])", "must be a JSON object", 0.4},
        BadSandbox{"SectionNotAnObject", R"({"firebase": true})", "\"firebase\" must be an object", 0.4},
        BadSandbox{"WrongType", R"({"firebase": {"fetch_succeeds": "no", "fetch_latency": 2}})",
                   "firebase.fetch_succeeds must be true or false, not \"no\"; using true", 2},
        BadSandbox{"NegativeSeconds", R"({"firebase": {"fetch_latency": -1}})",
                   "firebase.fetch_latency must be a number of seconds from 0, not -1; using 0.4", 0.4},
        BadSandbox{"UnknownChoice", R"({"firebase": {"dependency_status": "broken", "fetch_latency": 2}})",
                   "firebase.dependency_status must be one of \"available\"", 2},
        BadSandbox{"UnknownVendor", R"({"fyrebase": {"fetch_succeeds": false}, "firebase": {"fetch_latency": 2}})",
                   "no stand-in is called \"fyrebase\"", 2},
        BadSandbox{"UnknownMember", R"({"firebase": {"fetch_latncy": 9, "fetch_latency": 2}})",
                   "firebase has no setting \"fetch_latncy\"", 2}),
    [](const auto& paramInfo) { return std::string(paramInfo.param.name); });

TEST_F(SandboxTest, AFileIsNamedInItsErrorLines) {
    const auto dir = std::filesystem::temp_directory_path() / "curbside-sandbox-test";
    std::filesystem::create_directories(dir);
    const auto file = dir / "broken.json";
    // The stream is a temporary, so the file is written and closed by the end of this statement,
    // before it is read below.
    std::ofstream(file) << "{ firebase";
    StandInBackend::Get().UseSandbox(Sandbox::FromFile(file));
    // Deletes the directory ahead of the fatal check, which would otherwise leave it behind when
    // it fails.
    std::filesystem::remove_all(dir);
    ASSERT_EQ(errors.size(), 1u);
    // A document read from a file is named by its full path, at the very start of the line.
    EXPECT_EQ(errors[0].rfind(file.string() + ": not valid JSON", 0), 0u) << errors[0];
    EXPECT_TRUE(StandInSettings::Current().fetchSucceeds);
}

}  // namespace
}  // namespace sandbox_test
