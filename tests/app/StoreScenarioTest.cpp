// The store services in whole headless runs of the game: a five-star rating
// after level 3 shows the review sheet of the store stand-in, and a remote
// "qvn_latest_version" above the app's own asks the store for the update.
#include <fstream>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "AppTestSupport.h"
#include "app/GameHost.h"
#include "app/HeadlessRunner.h"
#include "engine/Trace.h"
#include "platform/firebase/FirebaseRemoteConfig.h"
#include "tools/LevelCommands.h"

namespace store_scenario_test {
namespace {

using json = apptest::TraceLine;

// What one run leaves behind: whether the script played through, the error text if it did not, and
// a copy of each trace line in the order it was emitted.
struct GameRun {
    bool played = false;
    std::string error;
    std::vector<json> lines;

    // Emission order is kept, so a test can compare a whole sequence at once. A line of the type
    // without an action adds an empty string instead of being skipped, so it still shows up in the
    // comparison.
    std::vector<std::string> Actions(const std::string& type) const {
        std::vector<std::string> out;
        for (const auto& l : lines)
            if (l.value("type", "") == type) out.push_back(l.value("action", ""));
        return out;
    }
};

// Locals are destroyed in reverse order, so the host goes before the trace sink and before the
// scratch folder it keeps its data in.
GameRun Play(const std::string& scriptText, const std::string& remoteConfig = {}) {
    apptest::ScratchDir dir;
    // The host reads its configuration from this folder, so the file must be there before Open.
    // With no text no file is made and the run uses the defaults.
    if (!remoteConfig.empty()) dir.Write(platform::firebase::FirebaseRemoteConfig::kServerFileName, remoteConfig);
    GameRun run;
    // Connected before the host is made, so lines emitted while it opens are recorded too.
    auto sink = engine::Trace::Connect([&run](const engine::Trace::Json& line) { run.lines.push_back(line); });
    InstallGameSubsystems();
    GameHostOptions options;
    options.dataDir = dir.path();
    GameHost host(std::move(options));
    host.Open();
    std::optional<PlayScript> script = PlayScript::Parse(scriptText, "test.json", run.error);
    // A script that does not parse leaves played false with the reason in run.error, the same
    // string a failed play fills.
    if (script) run.played = HeadlessRunner::Play(host, *script, HeadlessRunner::kDefaultSeed, run.error);
    return run;
}

// The solver's winning play of level 3, which ends on the rating popup, then
// five stars and a submit with the store stand-in's review healthy.
std::string RateFiveStarsAfterLevel3() {
    std::ostringstream out, err;
    if (LevelCommands::Solve({"3"}, out, err) != 0) return {};
    nlohmann::ordered_json script = nlohmann::ordered_json::parse(out.str());
    script["sandbox"] = {{"play", {{"review_request_succeeds", true}, {"review_launch_succeeds", true}}}};
    // These steps go after the solver's own, so the stars are clicked only once the level is won.
    // Star names count from zero, which makes ClickStar4 the fifth. The last wait keeps the run
    // going while the review passes through its stages.
    for (nlohmann::ordered_json step : {nlohmann::ordered_json{{"wait", 0.5}}, nlohmann::ordered_json{{"click", "ClickStar4"}},
                                        nlohmann::ordered_json{{"wait", 0.3}}, nlohmann::ordered_json{{"click", "Submit"}},
                                        nlohmann::ordered_json{{"wait", 3}}})
        script["steps"].push_back(step);
    return script.dump();
}

TEST(StoreScenario, AFiveStarRatingAfterLevelThreeShowsTheReviewSheet) {
    const std::string script = RateFiveStarsAfterLevel3();
    ASSERT_FALSE(script.empty()) << "the solver found no winning play of level 3";
    GameRun run = Play(script);
    ASSERT_TRUE(run.played) << run.error;
    EXPECT_EQ(run.Actions("review"), (std::vector<std::string>{"request", "token", "start", "launch", "sheet_shown"}));
    for (const auto& l : run.lines) EXPECT_NE(l.value("type", ""), "platform") << "no store page: " << l;
}

// The script clicks nothing, so the update request has to come from the start-up itself. The
// second run plays the same script without a remote file, which shows that the version 9.0 causes
// the four update lines.
TEST(StoreScenario, ANewerRemoteVersionAsksTheStoreForTheUpdate) {
    const char* script = R"({"start": "loading", "steps": [ {"wait": 6} ]})";
    GameRun newer = Play(script, R"({"qvn_latest_version": "9.0"})");
    ASSERT_TRUE(newer.played) << newer.error;
    EXPECT_EQ(newer.Actions("update"), (std::vector<std::string>{"info_request", "info", "start_immediate", "restart"}));

    GameRun same = Play(script);
    ASSERT_TRUE(same.played) << same.error;
    EXPECT_TRUE(same.Actions("update").empty()) << "the default is the app's own version: nothing to ask";
}

}  // namespace
}  // namespace store_scenario_test
