#include <algorithm>
#include <string>
#include <vector>

#include <fmt/format.h>
#include <gtest/gtest.h>

#include "tools/LevelChecker.h"
#include "tools/LevelDesigner.h"
#include "tools/LevelModel.h"
#include "tools/LevelPlay.h"
#include "tools/LevelReplay.h"
#include "tools/LevelSolver.h"
#include "tools/StrategyPlayer.h"

namespace level_solver_test {
namespace {

// Levels written in code: positions in world units, turned into level units.
class SmallLevels : public ::testing::Test {
public:
    static CarInfo Car(int color, float worldX, float worldZ, int heading = 0, int size = 0) {
        CarInfo c;
        c.carColor = color;
        c.carSize = size;
        c.carPosition.x = worldX / 0.8f;
        c.carPosition.y = worldZ / 0.8f;
        c.carDirection = heading;
        return c;
    }
    static std::vector<int> Guests(std::initializer_list<std::pair<int, int>> runs) {
        std::vector<int> out;
        for (auto [color, count] : runs) out.insert(out.end(), static_cast<std::size_t>(count), color);
        return out;
    }

protected:
    LevelModel Model(int openSlots) const { return LevelModel::Build(file, LevelDesigner::SlotRow(openSlots, 0), templates); }

    static inline const LevelModel::Templates templates = LevelModel::Templates::Load();
    LevelDataWrapper file;
};

// The red vehicle stands behind the blue one, but the red passengers come first.
TEST_F(SmallLevels, ABlockedVehicleNeedsASecondSlotToWaitIn) {
    file.LevelData.CarInfo = {Car(0, 0, 0), Car(1, 0, 4)};
    file.LevelData.GuestColor = Guests({{0, 4}, {1, 4}});

    EXPECT_FALSE(LevelSolver::Solve(Model(1)));
    EXPECT_DOUBLE_EQ(LevelSolver::RandomFailShare(Model(1), 50, 1), 1.0);

    const LevelModel two = Model(2);
    auto solution = LevelSolver::Solve(two);
    ASSERT_TRUE(solution);
    ASSERT_EQ(solution->taps.size(), 2u);
    EXPECT_EQ(solution->taps[0].index, 1);  // the blocker has to go first
    EXPECT_EQ(solution->taps[1].index, 0);
}

TEST_F(SmallLevels, SweepLooksFifteenUnitsAhead) {
    file.LevelData.CarInfo = {Car(0, 0, -12, 0), Car(0, 0, 2.5f), Car(1, 6, -12, 0), Car(1, 6, 5.2f)};
    file.LevelData.GuestColor = Guests({{0, 8}, {1, 8}});
    const LevelModel m = Model(4);
    LevelPlay play(m);
    std::vector<int> tappable;
    for (const auto& ref : play.Tappable()) tappable.push_back(ref.index);
    // 12.4 units separate vehicles 0 and 1; 15.1 separate vehicles 2 and 3.
    EXPECT_EQ(tappable, (std::vector<int>{1, 2, 3}));
}

TEST_F(SmallLevels, HeadBoardsTheEarliestSlotAndFullVehiclesFreeTheirSlot) {
    file.LevelData.CarInfo = {Car(0, -6, 0), Car(0, 0, 0), Car(1, 6, 0)};
    file.LevelData.GuestColor = Guests({{0, 2}, {1, 4}, {0, 6}});
    const LevelModel m = Model(2);
    LevelPlay play(m);
    ASSERT_TRUE(play.Tap({LevelPlay::Source::Lot, 0, 0}));
    EXPECT_EQ(play.boarded(), 2u);  // then the head is blue
    ASSERT_TRUE(play.Tap({LevelPlay::Source::Lot, 0, 2}));
    EXPECT_EQ(play.boarded(), 8u);  // blue fills and leaves; red fills the first
    EXPECT_EQ(play.outcome(), LevelPlay::Outcome::Playing);
    ASSERT_TRUE(play.Tap({LevelPlay::Source::Lot, 0, 1}));
    EXPECT_EQ(play.outcome(), LevelPlay::Outcome::Won);
}

TEST_F(SmallLevels, WrongColourInTheOnlySlotRunsOutOfSpace) {
    file.LevelData.CarInfo = {Car(0, -6, 0), Car(1, 6, 0)};
    file.LevelData.GuestColor = Guests({{0, 4}, {1, 4}});
    LevelModel m = Model(1);
    LevelPlay play(m);
    ASSERT_TRUE(play.Tap({LevelPlay::Source::Lot, 0, 1}));
    EXPECT_EQ(play.outcome(), LevelPlay::Outcome::OutOfSpace);
    EXPECT_FALSE(play.Tap({LevelPlay::Source::Lot, 0, 0}));  // no free slot: nothing happens
}

TEST_F(SmallLevels, GarageWaitsUntilItsExitIsClear) {
    GarageInfo garage;
    garage.garagePosition.x = -7.6f / 0.8f;
    garage.direction = 6;  // door facing +x
    garage.cars = {Car(1, 0, 0), Car(1, 0, 0)};
    file.LevelData.GarageInfo = {garage};
    file.LevelData.CarInfo = {Car(0, -4.5f, 0, 0)};  // standing in the exit area
    file.LevelData.GuestColor = Guests({{0, 4}, {1, 8}});
    const LevelModel m = Model(3);
    LevelPlay play(m);
    auto sources = [&play] {
        std::vector<LevelPlay::Source> out;
        for (const auto& ref : play.Tappable()) out.push_back(ref.source);
        return out;
    };
    EXPECT_EQ(sources(), (std::vector{LevelPlay::Source::Lot}));
    ASSERT_TRUE(play.Tap({LevelPlay::Source::Lot, 0, 0}));
    EXPECT_EQ(sources(), (std::vector{LevelPlay::Source::Garage}));
    ASSERT_TRUE(play.Tap({LevelPlay::Source::Garage, 0, 0}));
    ASSERT_TRUE(play.Tap({LevelPlay::Source::Garage, 0, 1}));
    EXPECT_EQ(play.outcome(), LevelPlay::Outcome::Won);
}

struct FaultCase {
    const char* name;
    std::vector<CarInfo> cars;
    std::vector<int> guests;
    const char* fault;  // a piece of the expected fault text
};

// Cases print by name in test lists and failure messages, not as bytes.
void PrintTo(const FaultCase& c, std::ostream* os) { *os << c.name; }

class CheckerFaults : public SmallLevels, public ::testing::WithParamInterface<FaultCase> {};

TEST_P(CheckerFaults, NameTheFault) {
    file.LevelData.CarInfo = GetParam().cars;
    file.LevelData.GuestColor = GetParam().guests;
    const auto report = LevelChecker::Check(99, file, LevelDesigner::SlotRow(4, 0), templates);
    ASSERT_FALSE(report.ok());
    EXPECT_NE(report.Line().find(GetParam().fault), std::string::npos) << report.Line();
}

INSTANTIATE_TEST_SUITE_P(
    Cases, CheckerFaults,
    ::testing::Values(
        FaultCase{"PassengersDifferFromSeats", {SmallLevels::Car(0, 0, 0)}, {0, 0, 0}, "colour 0: 3 passengers for 4 seats"},
        FaultCase{"UnknownHeading", {SmallLevels::Car(0, 0, 0, 9)}, {0, 0, 0, 0}, "carDirection 9"},
        FaultCase{"HeadingOnePastTheLast", {SmallLevels::Car(0, 0, 0, 8)}, {0, 0, 0, 0}, "carDirection 8"},
        FaultCase{"UnknownSize", {SmallLevels::Car(0, 0, 0, 0, 3)}, {0, 0, 0, 0, 0, 0, 0, 0, 0, 0}, "carSize 3"},
        FaultCase{"Overlap", {SmallLevels::Car(0, 0, 0), SmallLevels::Car(0, 0.5f, 0)}, std::vector<int>(8, 0), "overlap"},
        FaultCase{"OutsideTheLot", {SmallLevels::Car(0, 12, 0)}, {0, 0, 0, 0}, "outside the lot"},
        FaultCase{"AboveTheLot", {SmallLevels::Car(0, 0, 7.5f)}, {0, 0, 0, 0}, "outside the lot"},
        FaultCase{"VehicleColourPastThePalette", {SmallLevels::Car(10, 0, 0)}, {10, 10, 10, 10},
                  "carColor 10 is not in the palette of 10 colours"},
        FaultCase{"PassengerColourPastThePalette", {SmallLevels::Car(0, 0, 0)}, {0, 0, 0, 12},
                  "GuestColor holds the colour 12"},
        FaultCase{"Unwinnable", {SmallLevels::Car(0, 0, 0, 2), SmallLevels::Car(1, -4, 0, 6)}, {0, 0, 0, 0, 1, 1, 1, 1},
                  "no tap order wins"}),
    [](const auto& paramInfo) { return std::string(paramInfo.param.name); });

// Every bay, the VIP slot's included, must show whole on a 9:16 screen: the
// designer's rows pass at every width, and a bay moved past either edge is named.
TEST_F(SmallLevels, SlotsOutOfViewAreNamed) {
    auto viewFaults = [this](const LevelLayout& layout) {
        std::string out;
        for (const std::string& f : LevelChecker::LayoutFaults(file, layout, LevelModel::Build(file, layout, templates)))
            if (f.find("in view") != std::string::npos) out += f + ";";
        return out;
    };
    file.LevelData.CarInfo = {SmallLevels::Car(0, 0, 0)};
    file.LevelData.GuestColor = {0, 0, 0, 0};
    for (auto [open, locked] : {std::pair{3, 0}, {4, 1}, {5, 2}, {6, 2}, {7, 2}})
        EXPECT_EQ(viewFaults(LevelDesigner::SlotRow(open, locked)), "") << open << "+" << locked << " slots";

    LevelLayout layout = LevelDesigner::SlotRow(5, 2);
    layout.vip.position.x = -12.5f;  // half off the left edge
    layout.slots[6].position.x = 12.5f;  // half off the right edge
    EXPECT_EQ(viewFaults(layout), "slot 6 is not wholly in view at 9:16;the VIP slot is not wholly in view at 9:16;");
    layout.slots[6].position.x = 9.3f;
    layout.vip.position.x = -9.3f;
    EXPECT_EQ(viewFaults(layout), "");
}

// A belt runs as low as its longest vehicle lets it while that one's end
// stays clear of the lot's painted border line; lower, the checker names it.
TEST_F(SmallLevels, BeltsRunAsLowAsTheirLongestVehicleStaysInsideTheBorderLine) {
    auto beltFaults = [this](const std::vector<CarInfo>& cars, float worldZ, float worldX = 0) {
        ConveyorBeltInfo belt;
        belt.conveyorBeltPosition.x = worldX / 0.8f;
        belt.conveyorBeltPosition.y = worldZ / 0.8f;
        belt.cars = cars;
        file.LevelData.ConveyorBeltInfo = {belt};
        std::string out;
        for (const std::string& f : LevelChecker::LayoutFaults(file, LevelDesigner::SlotRow(4, 0), Model(4)))
            if (f.find("border line") != std::string::npos) out += f + ";";
        return out;
    };
    // Belt sizes: 0 four seats, 1 six, 2 ten; each vehicle faces down the layout.
    struct Case {
        std::vector<CarInfo> cars;
        float lowestZ;
        const char* faultsLower;  // a step and the clearance lower
    };
    const Case cases[] = {
        {{Car(0, 0, 0, 4, 1), Car(1, 0, 0, 4, 0)}, -11.6f, "belt 0 vehicle 0 reaches past the lot's border line;"},
        {{Car(0, 0, 0, 4, 1), Car(1, 0, 0, 4, 2)}, -11.2f, "belt 0 vehicle 1 reaches past the lot's border line;"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.lowestZ);
        const float z = LevelDesigner::LowestBeltZ(c.cars, templates);
        EXPECT_NEAR(z, c.lowestZ, 1e-4f);
        EXPECT_EQ(beltFaults(c.cars, z), "");
        EXPECT_EQ(beltFaults(c.cars, z - LevelDesigner::kBeltStep - LevelDesigner::kBeltClearance), c.faultsLower);
    }
    // Moved right, the belt's vehicles cross the right-hand line at its far end only.
    EXPECT_EQ(beltFaults({Car(0, 0, 0, 4, 0)}, -11.6f, 1.0f), "belt 0 vehicle 0 reaches past the lot's border line;");
}

// Hundreds of vehicles on one spot make tens of thousands of overlap faults;
// the report's line names the first few and counts the rest.
TEST_F(SmallLevels, AFailLineNamesTheFirstFaultsAndCountsTheRest) {
    file.LevelData.CarInfo.assign(200, SmallLevels::Car(0, 0, 0));
    file.LevelData.GuestColor.assign(800, 0);
    auto report = LevelChecker::Check(99, file, LevelDesigner::SlotRow(4, 0), templates);
    const std::size_t overlaps = 200 * 199 / 2;
    ASSERT_GE(report.faults.size(), overlaps) << "every fault is kept in the report";
    const std::string line = report.Line();
    EXPECT_LT(line.size(), 2000u);
    EXPECT_NE(line.find("vehicles 0 and 1 overlap"), std::string::npos) << line;
    EXPECT_NE(line.find(fmt::format("; and {} more", report.faults.size() - LevelChecker::kFaultsShown)),
              std::string::npos)
        << line;

    report.faults.resize(LevelChecker::kFaultsShown);
    EXPECT_EQ(report.Line().find("more"), std::string::npos) << "no count when every fault is shown";
}

// The curve the levels are designed to, measured as the greedy player's wins
// in the real game over eight seeds (as `levels difficulty` does): levels 1-5
// and each level that brings in a mechanic teach, from level 13 most levels
// sit at 50-80 % with a hard one (at most 30 %) every fifth level, and the
// hardest of all lie in 20-29, the levels that recur after 30.
TEST(ShippedLevels, AllPassTheCheckAndFollowTheDifficultyCurve) {
    const LevelModel::Templates templates = LevelModel::Templates::Load();
    constexpr int kSeeds = 8;
    LevelReplay replay;
    std::vector<double> greedy(31, 0.0);
    for (int level = 1; level <= 30; ++level) {
        const LevelChecker::Report report = LevelChecker::Check(level, templates);
        EXPECT_TRUE(report.ok()) << report.Line();
        EXPECT_EQ(report.solutionLength, report.vehicles) << report.Line();
        int won = 0;
        for (int seed = 1; seed <= kSeeds; ++seed)
            won += replay.Play(level, StrategyPlayer::Strategy::Greedy, static_cast<std::uint32_t>(seed)).won;
        greedy[static_cast<std::size_t>(level)] = static_cast<double>(won) / kSeeds;
    }
    auto at = [&](int level) { return greedy[static_cast<std::size_t>(level)]; };
    for (int level = 1; level <= 30; ++level) {
        SCOPED_TRACE(level);
        if (level <= 5 || LevelDesigner::Introduces(level)) EXPECT_GE(at(level), 0.9);
        else if (level >= 13 && level % 5 == 0) EXPECT_LE(at(level), 0.3);
        else if (level >= 13) {
            EXPECT_GE(at(level), 0.5);
            EXPECT_LE(at(level), 0.8);
        }
    }
    double recurring = 1, others = 1;
    for (int level = 13; level <= 30; ++level) {
        double& hardest = level >= 20 && level <= 29 ? recurring : others;
        hardest = std::min(hardest, at(level));
    }
    EXPECT_LE(recurring, others);
}

}  // namespace
}  // namespace level_solver_test
