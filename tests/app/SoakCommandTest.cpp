// `curbside kit soak`, run in-process: sandboxes and command lines it must
// refuse before anything runs, a short soak under the hostile sandbox with
// its whole report, and SIGINT ending a soak with the report of what ran.
#include <csignal>
#include <sstream>

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include "AppTestSupport.h"
#include "app/SoakCommand.h"
#include "engine/ScopedConnection.h"
#include "engine/Time.h"
#include "engine/Trace.h"

namespace soak_command_test {
namespace {

using apptest::ReadFile;
using apptest::ScratchDir;
namespace fs = std::filesystem;

// Built from a path fixed at compile time, so the test does not depend on the directory it is
// started from.
const fs::path kHostile = fs::path(CURBSIDE_ASSETS_DIR) / "Sandboxes" / "hostile.json";

struct Outcome {
    int code;
    std::string out, err;
};

// Calls the command directly with string streams in place of the console, so the exit code and
// both outputs can be checked without starting a process. An empty sandbox path stands for a
// command line that names none.
Outcome Soak(const std::vector<std::string>& words, const fs::path& sandbox, const fs::path& dataDir) {
    CommonOptions common;
    common.sandbox = sandbox;
    common.dataDir = dataDir;
    std::ostringstream out, err;
    const int code = SoakCommand::Run(words, common, out, err);
    return {code, out.str(), err.str()};
}

TEST(SoakCommandTest, ImpossibleSandboxesAndCommandLinesAreRefusedWithTheLineThatNamesThem) {
    ScratchDir dir;
    struct Case {
        const char* sandbox;
        const char* named;
    };
    // Each sandbox has one fault, paired with the part of the message that must name it: the
    // setting's full path and the accepted range. The last one is JSON cut off in the middle.
    const Case cases[] = {
        {R"({"levelplay": {"fill": 2}})", "levelplay.fill must be a number from 0 to 1, not 2"},
        {R"({"admob": {"load_latency": -1}})", "admob.load_latency must be a number of seconds from 0, not -1"},
        {R"({"levelplay": {"burst_length": 0}})", "levelplay.burst_length must be a whole number from 1"},
        {R"({"soak": {"mistake_rate": 1.5}})", "soak.mistake_rate must be a number from 0 to 1"},
        {R"({"admob": {"fill_rate": 0.5}})", "admob has no setting \"fill_rate\""},
        {R"({"levelplay": {"fill": )", "not valid JSON"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.sandbox);
        // The sandbox file is written anew under the same name for each case. The command line
        // itself is valid, so only the sandbox can be the reason for the refusal.
        const Outcome r = Soak({"soak", "--minutes", "1", "--report", (dir / "report").string()},
                               dir.Write("sandbox.json", c.sandbox), dir / "data");
        EXPECT_EQ(r.code, 2);
        EXPECT_NE(r.err.find("sandbox refused"), std::string::npos) << r.err;
        EXPECT_NE(r.err.find(c.named), std::string::npos) << r.err;
        // Counting line ends shows that the refusal is a single finished line, with no usage text
        // or second error after it.
        EXPECT_EQ(std::count(r.err.begin(), r.err.end(), '\n'), 1) << "one line: " << r.err;
        EXPECT_FALSE(fs::exists(dir / "report")) << "nothing ran";
    }
    // A sandbox file that does not exist ends with the same code as one with bad contents.
    EXPECT_EQ(Soak({"soak", "--minutes", "1"}, dir / "missing.json", dir / "data").code, 2);

    // In turn: no minutes, zero minutes, a word for a number, an unknown flag, a negative seed, a
    // misspelt command and no words at all. They run without a sandbox, so the code 2 comes from
    // the command line alone.
    const std::vector<std::string> badLines[] = {
        {"soak"}, {"soak", "--minutes", "0"}, {"soak", "--minutes", "ten"}, {"soak", "--minutes", "5", "--fast"},
        {"soak", "--minutes", "5", "--seed", "-1"}, {"sock", "--minutes", "5"}, {}};
    for (const auto& words : badLines) EXPECT_EQ(Soak(words, {}, dir / "data").code, 2);
}

TEST(SoakCommandTest, AHostileSoakHoldsEveryInvariantAndReportsEveryFigure) {
    ScratchDir dir;
    const fs::path report = dir / "report";
    // The seed is given, so the run does not depend on whatever the command would use by default.
    const Outcome r = Soak({"soak", "--minutes", "6", "--seed", "3", "--report", report.string()}, kHostile,
                           dir / "data");
    // An ASSERT, because all that follows reads report files which a failed run may not have
    // written.
    ASSERT_EQ(r.code, 0) << r.out << r.err;

    const nlohmann::json json = nlohmann::json::parse(ReadFile(report / "soak.json"));
    EXPECT_TRUE(json["run"]["passed"].get<bool>());
    EXPECT_FALSE(json["run"]["interrupted"].get<bool>());
    // Six minutes of 60 s. The run may go a little past the end, but must not stop short.
    EXPECT_GE(json["run"]["game_seconds"].get<double>(), 360.0);
    EXPECT_GE(json["minutes"].size(), 6u);
    EXPECT_FALSE(json["invariants"].empty());
    // Summed over all the network entries, since a single one might by chance fill each request or
    // none.
    std::int64_t requests = 0, fills = 0;
    for (const auto& slot : json["networks"]) {
        requests += slot["requests"].get<std::int64_t>();
        fills += slot["fills"].get<std::int64_t>();
    }
    EXPECT_GT(requests, fills) << "the hostile sandbox leaves loads unfilled";
    EXPECT_GT(fills, 0);
    // Taps and presses show that the simulated player really played; a soak that sat idle could
    // hold its invariants too easily.
    EXPECT_GT(json["player"]["vehicle_taps"].get<std::int64_t>(), 0);
    EXPECT_GT(json["player"]["button_presses"].get<std::int64_t>(), 0);

    const std::string md = ReadFile(report / "soak.md");
    EXPECT_NE(md.find("**PASSED**"), std::string::npos);
    EXPECT_NE(md.find("| ironSource | interstitial |"), std::string::npos) << md;
    const std::string csv = ReadFile(report / "soak.csv");
    // The header must stand at the very start of the file, with its columns in this order and a
    // line end straight after it.
    EXPECT_EQ(csv.rfind("minute,impressions,revenue,requests,fills,fill_rate,in_flight\n", 0), 0u);
    // One line for the header and one for each minute in the JSON, so six minutes make seven line
    // ends. This ties the two files together.
    EXPECT_EQ(std::count(csv.begin(), csv.end(), '\n'), static_cast<long>(json["minutes"].size()) + 1);
    const std::string svg = ReadFile(report / "soak.svg");
    EXPECT_NE(svg.find("<svg"), std::string::npos);
    EXPECT_NE(svg.find("<polyline"), std::string::npos);
}

// Asks for an hour and interrupts it after some 90 game seconds, so the time reached shows whether
// the soak stopped early or ran to its end.
TEST(SoakCommandTest, SigintEndsTheSoakAndWritesTheReportOfWhatRan) {
    ScratchDir dir;
    const fs::path report = dir / "report";
    bool raised = false;
    // A listener on the trace gives the test a way to act in the middle of a run that otherwise
    // returns only at its end.
    engine::ScopedConnection interrupter = engine::Trace::Connect([&raised](const engine::Trace::Json&) {
        // Trace lines may go on arriving after the signal, so the flag makes sure it is raised
        // only once.
        if (!raised && engine::Time::unscaledTime() > 90.0) {
            raised = true;
            // The handler runs before raise returns. The soak must have its own in place by then,
            // as the default action for SIGINT would end the whole test program.
            std::raise(SIGINT);
        }
    });
    const Outcome r = Soak({"soak", "--minutes", "60", "--report", report.string()}, kHostile, dir / "data");
    // Disconnected as soon as the run is over, since the listener refers to a local variable.
    interrupter.Reset();
    // Without this check, a run that ended early for some other reason could be taken for an
    // interrupted one.
    EXPECT_TRUE(raised);
    // The shell's convention for a program ended by a signal: 128 plus 2, the number of SIGINT.
    EXPECT_EQ(r.code, 130) << r.out << r.err;
    const nlohmann::json json = nlohmann::json::parse(ReadFile(report / "soak.json"));
    EXPECT_TRUE(json["run"]["interrupted"].get<bool>());
    // The signal came just after 90 s, so the soak has less than 30 s of game time to wind up, far
    // from the 3600 s it was asked for.
    EXPECT_LT(json["run"]["game_seconds"].get<double>(), 120.0);
    EXPECT_NE(ReadFile(report / "soak.md").find("interrupted"), std::string::npos);
}

}  // namespace
}  // namespace soak_command_test
