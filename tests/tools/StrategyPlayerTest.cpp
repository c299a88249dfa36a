// The simple players that measure a level: on small levels built so that
// serving the head of the queue loses while a planned order wins, and on one
// where any order wins, in the real game and over the model.

#include <fstream>
#include <sstream>

#include "gameplay/GamePlayFixture.h"
#include "level/LevelFile.h"
#include "level/LevelLayout.h"
#include "tools/Autoplay.h"
#include "tools/StrategyPlayer.h"

namespace strategy_player_test {
namespace {

using Strategy = StrategyPlayer::Strategy;

class StrategyPlayerTest : public GamePlayFixture {
protected:
    // Writes the level and returns its model, as the tools build it.
    LevelModel Write(int level, const std::vector<TestCar>& cars, const std::vector<int>& guests, int open) {
        WriteLayout(level, open, 0);
        WriteLevel(level, cars, guests);
        auto read = [&](const char* folder) {
            std::ifstream in(overlay / folder / ("Level" + std::to_string(level) + ".json"));
            std::stringstream text;
            text << in.rdbuf();
            return text.str();
        };
        return LevelModel::Build(*LevelFile::Parse(read("Jsons"), true), *LevelLayout::Parse(read("Levels")),
                                 templates);
    }

    int GamesWon(int level, Strategy strategy, int seeds) {
        int won = 0;
        for (int seed = 1; seed <= seeds; ++seed) {
            const Autoplay::Result r = StrategyPlayer::Play(scene, level, strategy, static_cast<std::uint32_t>(seed));
            EXPECT_TRUE(r.won || !r.reason.empty()) << "a loss names its reason";
            won += r.won;
        }
        return won;
    }

    LevelModel::Templates templates = LevelModel::Templates::Load();
};

TEST(StrategyPick, GreedyServesTheHeadWhenItCanAndRandomIgnoresIt) {
    std::mt19937 random(3);
    const std::vector<int> colours = {2, 0, 1, 0};
    std::vector<int> greedyPicks(colours.size()), randomPicks(colours.size());
    for (int i = 0; i < 400; ++i) {
        ++greedyPicks[StrategyPlayer::Pick(Strategy::Greedy, colours, 0, random)];
        ++randomPicks[StrategyPlayer::Pick(Strategy::Random, colours, 0, random)];
    }
    // Only the two vehicles of the head's colour, each about half the time.
    EXPECT_EQ(greedyPicks[0] + greedyPicks[2], 0);
    EXPECT_GT(greedyPicks[1], 150);
    EXPECT_GT(greedyPicks[3], 150);
    for (int n : randomPicks) EXPECT_GT(n, 60);
    // No vehicle of the head's colour can leave: any of them.
    EXPECT_LT(StrategyPlayer::Pick(Strategy::Greedy, {4, 5}, 0, random), 2u);
}

// Two open slots. The head's colour stands behind a blocker among four free
// decoys: a planner parks the blocker first, then the vehicle it freed; the
// greedy player taps a decoy four times in five and runs out of space.
TEST_F(StrategyPlayerTest, GreedyFallsIntoATrapThatTheSolverPlansAround) {
    const std::vector<TestCar> cars = {{1, 0, 0, 0, 0},  {0, 0, 0, -5, 0}, {2, 0, -10, 0, 0},
                                       {2, 0, -5, 0, 0}, {3, 0, 5, 0, 0},  {3, 0, 10, 0, 0}};
    std::vector<int> guests(4, 0);
    guests.insert(guests.end(), 4, 1);
    guests.insert(guests.end(), 8, 2);
    guests.insert(guests.end(), 8, 3);
    const LevelModel model = Write(1, cars, guests, 2);

    const double greedyShare = StrategyPlayer::WinShare(model, Strategy::Greedy, 400, 1);
    EXPECT_NEAR(greedyShare, 0.2, 0.07) << "wins only when the first tap is the blocker";
    EXPECT_LT(StrategyPlayer::WinShare(model, Strategy::Random, 400, 1), greedyShare);

    const Autoplay::Result solved = Autoplay::PlayLevel(scene, 1, templates, 1);
    EXPECT_TRUE(solved.won) << solved.reason;
    const int greedyWins = GamesWon(1, Strategy::Greedy, 8);
    EXPECT_LE(greedyWins, 4);
}

// Three free vehicles and four slots: every order wins.
TEST_F(StrategyPlayerTest, RandomTapperWinsWhereNoOrderCanLose) {
    const std::vector<TestCar> cars = {{0, 0, -6, 0, 0}, {1, 0, 0, 0, 0}, {2, 0, 6, 0, 0}};
    const LevelModel model = Write(2, cars, {2, 2, 2, 2, 0, 0, 0, 0, 1, 1, 1, 1}, 4);
    EXPECT_EQ(StrategyPlayer::WinShare(model, Strategy::Random, 100, 1), 1.0);
    EXPECT_EQ(StrategyPlayer::WinShare(model, Strategy::Greedy, 100, 1), 1.0);
    EXPECT_EQ(GamesWon(2, Strategy::Random, 4), 4);
    EXPECT_EQ(GamesWon(2, Strategy::Greedy, 2), 2);
}

// Levels no order wins end in a loss that names its reason, never in a wait
// without end: one open slot with the head's colour blocked runs out of
// space; two vehicles nose to nose can never leave.
TEST_F(StrategyPlayerTest, HopelessLevelsEndInALossWithItsReason) {
    struct Case {
        const char* name;
        std::vector<TestCar> cars;
        int open;
        std::string reason;
        int taps;
    };
    const std::vector<Case> cases = {
        {"one slot", {{1, 0, 0, 0, 0}, {0, 0, 0, -5, 0}}, 1, "out of space", 1},
        {"nose to nose", {{1, 0, 0, 0, 4}, {0, 0, 0, -5, 0}}, 4, "no vehicle could leave for 180 s", 0},
    };
    int level = 2;
    for (const Case& c : cases) {
        Write(++level, c.cars, {0, 0, 0, 0, 1, 1, 1, 1}, c.open);
        for (Strategy strategy : {Strategy::Greedy, Strategy::Random}) {
            SCOPED_TRACE(std::string(c.name) + ", " + std::string(StrategyPlayer::Name(strategy)));
            const Autoplay::Result r = StrategyPlayer::Play(scene, level, strategy, 1);
            EXPECT_FALSE(r.won);
            EXPECT_EQ(r.reason, c.reason);
            EXPECT_EQ(r.taps, c.taps);
        }
    }
}

}  // namespace
}  // namespace strategy_player_test
