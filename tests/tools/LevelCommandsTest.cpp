/*
 * Runs the level commands in-process through LevelCommands::Run and checks the exit status with
 * the text left in two string streams. The status is 0 on success, 1 when a level fails and 2 when
 * the arguments are refused. The fixture empties both streams before a command, so a test reads
 * only the latest run. Broken levels come from a temporary folder passed with --assets, which is
 * removed after the test.
 */
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <sstream>

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include "engine/Resources.h"
#include "tools/LevelCommands.h"

namespace level_commands_test {
namespace {

class LevelCommandsTest : public ::testing::Test {
protected:
    // The overlays are set by a static call and would outlast the test, so they are emptied before
    // the folder they may point at is deleted.
    void TearDown() override {
        engine::Resources::SetOverlays({});
        if (!overlay.empty()) std::filesystem::remove_all(overlay);
    }
    int Run(std::vector<std::string> args) {
        out.str("");
        err.str("");
        return LevelCommands::Run(args, out, err);
    }
    // The folder name depends only on the process id, so a second call in one test reuses the
    // folder and overwrites a file of the same level. The unnamed stream closes at the end of its
    // statement, so the text is written before a command reads it.
    std::filesystem::path Overlay(int level, const std::string& text) {
        overlay = std::filesystem::temp_directory_path() / ("curbside-levels-" + std::to_string(::getpid()));
        std::filesystem::create_directories(overlay / "Jsons");
        std::ofstream(overlay / "Jsons" / ("Level" + std::to_string(level) + ".json")) << text;
        return overlay;
    }
    std::ostringstream out, err;
    std::filesystem::path overlay;
};

TEST_F(LevelCommandsTest, DesignWithoutOutWritesToStandardOutputAndLeavesTheAssetsAlone) {
    namespace fs = std::filesystem;
    const fs::path shipped = engine::Resources::BuiltinRoot() / "Jsons" / "Level2.json";
    const fs::file_time_type before = fs::last_write_time(shipped);
    ASSERT_EQ(Run({"design", "2", "--candidates", "3"}), 0) << err.str();
    EXPECT_EQ(fs::last_write_time(shipped), before);
    // Parsing throws on anything besides one JSON value, so the readable summary has to go to the
    // error stream.
    const auto line = nlohmann::json::parse(out.str());
    EXPECT_EQ(line["level"], 2);
    EXPECT_TRUE(line["Jsons"].contains("LevelData"));
    EXPECT_TRUE(line["Levels"].contains("slots"));
    EXPECT_NE(err.str().find("Level 2: difficulty"), std::string::npos) << err.str();
}

TEST_F(LevelCommandsTest, SolveWritesAScriptOfScreenTapsEndingAtTheWin) {
    ASSERT_EQ(Run({"solve", "12"}), 0) << err.str();
    const auto script = nlohmann::json::parse(out.str());
    EXPECT_EQ(script["prefs"]["Level"], 12);
    int taps = 0;
    for (const auto& step : script["steps"]) {
        if (step.contains("tap_screen")) {
            ++taps;
            EXPECT_EQ(step["tap_screen"].size(), 2u);
        } else {
            EXPECT_TRUE(step.contains("wait") || step.contains("until")) << step.dump();
        }
    }
    EXPECT_GE(taps, 10);  // level 12: six in the lot, four on the belt; a retried tap counts again
    EXPECT_EQ(script["steps"].back()["until"], "popup:PopupWin");
}

TEST_F(LevelCommandsTest, DifficultyPlaysBothPlayersInTheGameAndNamesABrokenLevel) {
    // Valid JSON, but GuestColor is a string where a list of colour numbers belongs.
    const auto dir = Overlay(3, R"({"LevelData":{"GuestColor":"red"}})");
    // The 2 belongs to --seeds, leaving levels 1 and 3; hence the (2/2) below.
    EXPECT_EQ(Run({"difficulty", "--assets", dir.string(), "--seeds", "2", "1", "3"}), 1);
    // Level 1 is the first lesson: both players win it every time.
    EXPECT_NE(out.str().find("Level  1: solver 0.00  greedy 100% (2/2)"), std::string::npos) << out.str();
    EXPECT_NE(out.str().find("random 100% (2/2)"), std::string::npos) << out.str();
    EXPECT_NE(err.str().find("Level 3: FAIL"), std::string::npos) << err.str();
}

TEST_F(LevelCommandsTest, BrokenOverlayFileFailsTheCheckNamingTheLevel) {
    const auto dir = Overlay(3, R"({"LevelData":{"GuestColor":"red"}})");
    EXPECT_EQ(Run({"check", "--assets", dir.string(), "2", "3"}), 1);
    EXPECT_NE(out.str().find("Level 2: ok"), std::string::npos);
    EXPECT_NE(err.str().find("Level 3: FAIL"), std::string::npos) << err.str();
    EXPECT_NE(err.str().find("Failed to parse JSON data."), std::string::npos);
    EXPECT_NE(err.str().find((dir / "Jsons" / "Level3.json").string()), std::string::npos) << "the file read";

    Overlay(3, "{\"LevelData\": [1,\n 2,,]}");
    EXPECT_EQ(Run({"check", "--assets", dir.string(), "3"}), 1);
    EXPECT_NE(err.str().find("line 2, column 4"), std::string::npos) << "where the file breaks: " << err.str();
}

TEST_F(LevelCommandsTest, BadArgumentsAreRefused) {
    // Levels end at 30, and solve takes exactly one.
    for (const std::vector<std::string>& args : std::vector<std::vector<std::string>>{
             {},
             {"fly"},
             {"check", "31"},
             {"check", "x"},
             {"solve"},
             {"solve", "1", "2"},
             {"check", "--assets"},
             {"difficulty", "--seeds", "0"},
             {"check", "--assets", "/nonexistent/curbside-overlay", "1"},
             {"difficulty", "--seeds"}}) {
        EXPECT_EQ(Run(args), 2) << testing::PrintToString(args);
        EXPECT_FALSE(err.str().empty());
    }
}

}  // namespace
}  // namespace level_commands_test
