// Level 1 played headless (the start-up steps run as after the loading
// screen, attribution among them): the win popup's reward button asks for a
// rewarded advert, and the will-show event reaches the trace, the Firebase
// events file and, by the settings' token, attribution.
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
#include "platform/adjust/Adjust.h"
#include "platform/firebase/FirebaseAnalytics.h"
#include "tools/LevelCommands.h"

namespace attribution_headless_test {
namespace {

// An impression of a banner or an MREC, which the attribution stand-in counts
// under its show-success token.
bool BannerFamilyImpression(const nlohmann::json& line) {
    const std::string token = line.value("token", "");
    return token.find("banner-show-success") != std::string::npos || token.find("mrec-show-success") != std::string::npos;
}


using json = apptest::TraceLine;

std::vector<json> FileLines(const std::filesystem::path& file) {
    std::vector<json> lines;
    std::ifstream in(file);
    for (std::string line; std::getline(in, line);) lines.push_back(json::parse(line));
    return lines;
}

TEST(AttributionHeadless, TheWinPopupsRewardClickIsAWillShowEventCountedByItsToken) {
    std::ostringstream solved, errors;
    ASSERT_EQ(LevelCommands::Solve({"1"}, solved, errors), 0) << errors.str();
    json script = json::parse(solved.str());
    ASSERT_EQ(script["steps"].back().value("until", ""), "popup:PopupWin") << "the solved script ends on the win";
    for (const char* step : {R"({"wait": 1})",
                             R"({"click": "PopupWin/OnClickReward"})",
                             R"({"until": "analytics:will_show_rewarded", "timeout": 2})", R"({"wait": 0.5})"})
        script["steps"].push_back(json::parse(step));

    apptest::ScratchDir dir;
    std::vector<json> trace;
    std::string error;
    bool played = false;
    {
        engine::ScopedConnection sink =
            engine::Trace::Connect([&trace](const engine::Trace::Json& line) { trace.push_back(line); });
        InstallGameSubsystems();
        GameHostOptions options;
        options.dataDir = dir.path();
        GameHost host(std::move(options));
        host.Open();
        std::optional<PlayScript> parsed = PlayScript::Parse(script.dump(), "level1.json", error);
        ASSERT_TRUE(parsed) << error;
        played = HeadlessRunner::Play(host, *parsed, HeadlessRunner::kDefaultSeed, error);
    }
    ASSERT_TRUE(played) << error;

    std::vector<std::string> order;  // the lines this test is about, in trace order
    for (const auto& line : trace) {
        const std::string type = line.value("type", "");
        if (type == "popup" && line.value("name", "") == "PopupWin" && line.value("action", "") == "show")
            order.push_back("win");
        if (type == "analytics" && line.value("name", "") == "will_show_rewarded") {
            order.push_back("will_show_rewarded");
            EXPECT_EQ(line["params"][0], json::parse(R"(["has_ads","True"])")) << "the LevelPlay stand-in has a video loaded";
        }
        if (type == "attribution" && line.value("action", "") == "start") order.push_back("start");
        // The HUD's banner and the win popup's MREC count their impressions
        // too; this test is about the will-show event.
        if (type == "attribution" && line.value("action", "") == "event" && !BannerFamilyImpression(line)) {
            order.push_back("event");
            EXPECT_EQ(line["token"], "test-android-will-show-rewarded-event-token");
        }
    }
    EXPECT_EQ(order, (std::vector<std::string>{"start", "win", "will_show_rewarded", "event"}));

    int fileEvents = 0;
    for (const auto& line : FileLines(dir / platform::firebase::FirebaseAnalytics::kEventsFileName))
        fileEvents += line.value("name", "") == "will_show_rewarded";
    EXPECT_EQ(fileEvents, 1);
    std::vector<json> counted;
    for (const auto& line : FileLines(dir / platform::adjust::Adjust::kEventsFileName))
        if (line.value("type", "") == "event" && !BannerFamilyImpression(line)) counted.push_back(line);
    ASSERT_EQ(counted.size(), 1u);
    EXPECT_EQ(counted[0]["token"], "test-android-will-show-rewarded-event-token");
}

}  // namespace
}  // namespace attribution_headless_test
