// `levels check` replays every solution through the real game, so a game
// that cannot follow the solver fails the check.

#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <sstream>

#include <gtest/gtest.h>

#include "engine/Prefs.h"
#include "engine/Resources.h"
#include "tools/LevelCommands.h"

namespace autoplay_replay_test {
namespace {

class AutoplayReplayTest : public ::testing::Test {
protected:
    void SetUp() override { engine::Prefs::DeleteAll(); }
    void TearDown() override {
        engine::Resources::SetOverlays({});
        engine::Prefs::DeleteAll();
        if (!overlay.empty()) std::filesystem::remove_all(overlay);
    }
    int Check(std::vector<std::string> args) {
        args.insert(args.begin(), "check");
        return LevelCommands::Run(args, out, err);
    }
    std::ostringstream out, err;
    std::filesystem::path overlay;
};

int Count(const std::string& text, const std::string& what) {
    int n = 0;
    for (auto at = text.find(what); at != std::string::npos; at = text.find(what, at + 1)) ++n;
    return n;
}

TEST_F(AutoplayReplayTest, EveryPassingLevelIsWonByTheGameItself) {
    // The first plain level and the first belt level.
    ASSERT_EQ(Check({"1", "12"}), 0) << err.str();
    EXPECT_EQ(Count(out.str(), "replayed"), 2) << out.str();
}

TEST_F(AutoplayReplayTest, AGameThatCannotFollowTheSolutionFailsTheCheck) {
    // A camera turned away from the lot: the solver's model knows nothing of
    // it, but no vehicle can be tapped.
    overlay = std::filesystem::temp_directory_path() / ("curbside-replay-" + std::to_string(::getpid()));
    std::filesystem::create_directories(overlay / "Scenes");
    std::ofstream(overlay / "Scenes" / "GamePlay.json")
        << R"({"cameraPosition": [0, 78.9, 200], "cameraEuler": [58, 0, 0]})";
    EXPECT_EQ(Check({"--assets", overlay.string(), "1"}), 1);
    EXPECT_NE(err.str().find("Level 1: FAIL; the game does not win with the solution"), std::string::npos)
        << err.str();
    EXPECT_NE(err.str().find("no screen point of it takes the tap"), std::string::npos) << err.str();
}

}  // namespace
}  // namespace autoplay_replay_test
