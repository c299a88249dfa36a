// The autoplay driver on the real game scene: it wins by tapping through the
// input path in the solver's order, waits for what each tap depends on, and
// names the reason when it cannot win.

#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <sstream>

#include "gameplay/GamePlayFixture.h"
#include "tools/Autoplay.h"

namespace autoplay_test {

class AutoplayTest : public GamePlayFixture {
protected:
    Autoplay::Result Play(int level) { return Autoplay::PlayLevel(scene, level, templates, 7); }

    LevelModel::Templates templates = LevelModel::Templates::Load();
};

struct WinCase {
    const char* name;
    std::vector<TestCar> cars;
    std::vector<int> guests;
    int open = 4;
};

TEST_F(AutoplayTest, WinsCraftedLevelsWithOneTapPerVehicle) {
    const std::vector<WinCase> cases = {
        // Three in a column facing up: only the front one can leave, then the next.
        {"column", {{0, 0, 0, 0, 0}, {1, 0, 0, -5, 0}, {2, 0, 0, -10, 0}},
         {2, 2, 2, 2, 1, 1, 1, 1, 0, 0, 0, 0}},
        // One open slot: every tap has to wait for the vehicle before it to fill and pull out.
        {"one slot", {{0, 0, -5, -5, 0}, {1, 0, 0, -5, 0}, {2, 0, 5, -5, 0}},
         {0, 0, 0, 0, 1, 1, 1, 1, 2, 2, 2, 2}, 1},
        // Mixed sizes and colours sharing the slots.
        {"mixed", {{0, 1, -5, -4, 0}, {1, 0, 0, -4, 0}, {0, 0, 5, -4, 0}},
         {0, 1, 0, 1, 0, 1, 0, 1, 0, 0, 0, 0, 0, 0}, 2},
    };
    // A level number per case: the game keeps a layout once read from a file.
    int level = 0;
    for (const WinCase& c : cases) {
        SCOPED_TRACE(c.name);
        ++level;
        WriteLayout(level, c.open, 1);
        WriteLevel(level, c.cars, c.guests);
        const Autoplay::Result r = Play(level);
        EXPECT_TRUE(r.won) << r.reason;
        EXPECT_EQ(r.taps, static_cast<int>(c.cars.size()));
        EXPECT_TRUE(play().pass);
        EXPECT_EQ(static_cast<int>(play().Unlocked().size()), c.open);
    }
}

TEST_F(AutoplayTest, WinsTheFirstGarageAndTheFirstBeltLevel) {
    // The built-in levels that bring in each mechanic: garage vehicles have to
    // be waited for at the door, belt vehicles caught inside the lot.
    for (int level : {8, 12}) {
        SCOPED_TRACE(level);
        const Autoplay::Result r = Play(level);
        EXPECT_TRUE(r.won) << r.reason;
        EXPECT_GT(r.taps, 0);
        EXPECT_EQ(play().level, level);
    }
}

TEST_F(AutoplayTest, NamesWhyALevelCannotBePlayed) {
    struct Case {
        const char* name;
        int level;
        std::vector<int> guests;  // empty: no level file written
        const char* reason;
    };
    const std::vector<Case> cases = {
        {"missing file", 31, {}, "Jsons/Level31 is missing"},
        {"passengers with no vehicle of their colour", 2, {0, 0, 0, 0, 3}, "the solver finds no winning tap order"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        if (!c.guests.empty()) {
            WriteLayout(c.level, 4, 0);
            WriteLevel(c.level, {{0, 0, 0, -5, 0}}, c.guests);
        }
        const Autoplay::Result r = Play(c.level);
        EXPECT_FALSE(r.won);
        EXPECT_EQ(r.taps, 0);
        EXPECT_NE(r.reason.find(c.reason), std::string::npos) << r.reason;
        EXPECT_NE(r.Line().find("lost"), std::string::npos);
    }
}

TEST_F(AutoplayTest, RunPrintsALinePerLevelAndFailsWhenOneIsLost) {
    WriteLayout(1, 4, 0);
    WriteLevel(1, {{0, 0, 0, -5, 0}}, {0, 0, 0, 0});
    WriteLayout(2, 4, 0);
    WriteLevel(2, {{0, 0, 0, -5, 0}}, {1, 1, 1, 1});
    std::ostringstream out, err;
    EXPECT_EQ(Autoplay::Run(scene, {1, 2, 7}, out, err), 1);
    EXPECT_NE(out.str().find("Level 1: won  taps 1"), std::string::npos) << out.str();
    EXPECT_NE(err.str().find("Level 2: lost"), std::string::npos) << err.str();
    EXPECT_NE(out.str().find("2 levels played, 1 won, 1 lost"), std::string::npos) << out.str();

    std::ostringstream none, why;
    EXPECT_EQ(Autoplay::Run(scene, {3, 2, 7}, none, why), 2);
    EXPECT_TRUE(none.str().empty());
}

namespace {

// A run killed before it could remove its data folder leaves it behind; the
// next run clears such folders of processes that are gone, and only those.
TEST(AutoplayDataDir, FoldersOfFinishedProcessesAreRemovedAndLiveOnesKept) {
    namespace fs = std::filesystem;
    const pid_t child = ::fork();
    if (child == 0) ::_exit(0);
    ASSERT_GT(child, 0);
    ::waitpid(child, nullptr, 0);  // now a process id that is gone
    const fs::path temporary = fs::temp_directory_path();
    const fs::path stale = temporary / ("curbside-autoplay-" + std::to_string(child));
    const fs::path live = temporary / ("curbside-autoplay-" + std::to_string(::getppid()));
    const fs::path other = temporary / "curbside-autoplay-notes";
    for (const fs::path& dir : {stale, live, other}) {
        fs::create_directories(dir);
        std::ofstream(dir / "prefs.db") << "x";
    }
    const fs::path own = Autoplay::FreshDataDir();
    EXPECT_FALSE(fs::exists(stale));
    EXPECT_TRUE(fs::exists(live / "prefs.db")) << "its process still runs";
    EXPECT_TRUE(fs::exists(other / "prefs.db")) << "not a folder of ours";
    EXPECT_EQ(own, temporary / ("curbside-autoplay-" + std::to_string(::getpid())));
    fs::remove_all(live);
    fs::remove_all(other);
}

}  // namespace
}  // namespace autoplay_test
