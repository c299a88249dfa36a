/*
 * Loads level files through LevelManager::LoadElement and inspects the scene that results: how
 * many vehicles are counted, where they stand and which way they face, and what garages and belts
 * hold. Files that are missing, malformed or too large must log one error and place nothing. The
 * last test ends a level and checks that its objects return to the pool.
 */
#include <cmath>

#include <gtest/gtest.h>

#include "engine/Material.h"
#include "game/EventDispatcher.h"
#include "level/CarColors.h"
#include "level/ConveyorBelt.h"
#include "level/Garage.h"
#include "level/LevelFile.h"
#include "level/LevelManager.h"
#include "LevelSceneFixture.h"

namespace level_manager_test {
namespace {

// Two vehicles in the lot, three in a garage and four on a belt, which makes nine. The counts and
// poses expected below are worked out from these numbers.
constexpr const char* kMixedLevel = R"({"LevelData":{
  "GuestColor":[0,0,0,0],
  "CarInfo":[
    {"carColor":2,"carSize":3,"carPosition":{"x":5,"y":-10},"carDirection":9},
    {"carColor":1,"carSize":1,"carPosition":{"x":-5,"y":0},"carDirection":6}],
  "GarageInfo":[{"garagePosition":{"x":-9.5,"y":-5},"direction":6,
                 "cars":[{"carColor":0},{"carColor":1},{"carColor":2}]}],
  "ConveyorBeltInfo":[{"conveyorBeltPosition":{"x":0,"y":-14.5},
                       "cars":[{"carColor":0},{"carColor":0},{"carColor":1},{"carColor":1}]}]}})";

class LevelManagerTest : public LevelSceneFixture {
protected:
    LevelManager* MakeManager() { return engine::GameObject::Create("Level")->AddComponent<LevelManager>(); }

    engine::Material red{"red", {1, 0, 0, 1}};
};

TEST_F(LevelManagerTest, TotalCountsGarageAndBeltVehiclesThatAreNotPlacedYet) {
    WriteLevel(5, kMixedLevel);
    LevelManager* manager = MakeManager();
    manager->LoadElement(5);
    EXPECT_EQ(manager->GetTotalCar(), 2 + 3 + 4);
    // Only the two lot vehicles are active in the scene; the other seven exist as records in the
    // garage and on the belt.
    EXPECT_EQ(ActiveVehicles().size(), 2u);
    ASSERT_TRUE(manager->Data());
    EXPECT_EQ(manager->Data()->LevelData.GuestColor.size(), 4u);
}

TEST_F(LevelManagerTest, LotVehiclesAreSizedTurnedPlacedAndColoured) {
    WriteLevel(5, kMixedLevel);
    // The source is registered under this fixture's address and cleared under the same key below,
    // so it does not outlive the fixture. The materials are static because the caller receives
    // pointers to them.
    CarColors::SetSource(CarColors::Source::FromLambda(this, [](int id) -> const engine::Material* {
        static engine::Material colours[3];
        return &colours[id % 3];
    }));
    LevelManager* manager = MakeManager();
    manager->LoadElement(5);
    CarColors::ClearSource(this);

    const auto vehicles = ActiveVehicles();
    ASSERT_EQ(vehicles.size(), 2u);
    StandInVehicle* first = vehicles[0];
    EXPECT_EQ(first->seats, 10) << "carSize 3 in the lot builds the ten-seat vehicle";
    const glm::vec3 p = first->transform().position();
    // The file's (5, -10) is scaled by 0.8 to (4, -8), and the file's y becomes the world's z,
    // leaving height at 0.
    EXPECT_NEAR(p.x, 4.0f, 1e-5f);
    EXPECT_NEAR(p.y, 0.0f, 1e-5f);
    EXPECT_NEAR(p.z, -8.0f, 1e-5f);
    const glm::vec3 f = first->transform().forward();
    EXPECT_NEAR(f.z, 1.0f, 1e-5f) << "heading code 9 faces up";
    EXPECT_NEAR(first->transform().localScale().x, 0.8f, 1e-6f);
    EXPECT_EQ(first->id, 2);
    EXPECT_EQ(first->refreshes, 1);
    EXPECT_NE(first->material, nullptr);
    EXPECT_EQ(vehicles[1]->seats, 6);
    // Heading code 6 faces world +x, as it does for the garage in the next test.
    EXPECT_NEAR(vehicles[1]->transform().forward().x, 1.0f, 1e-5f);
}

TEST_F(LevelManagerTest, BeltsLieAcrossTheLayoutAndGaragesKeepTheirHeading) {
    WriteLevel(5, kMixedLevel);
    LevelManager* manager = MakeManager();
    manager->LoadElement(5);
    std::vector<ConveyorBelt*> belts;
    std::vector<Garage*> garages;
    for (const auto& root : scene.roots()) {
        root->GetComponentsInChildren<ConveyorBelt>(belts);
        root->GetComponentsInChildren<Garage>(garages);
    }
    ASSERT_EQ(belts.size(), 1u);
    // The belt record has no direction, so this heading comes from the build and not from the
    // file.
    EXPECT_NEAR(belts[0]->transform().forward().x, -1.0f, 1e-5f);
    EXPECT_EQ(belts[0]->carInfos.size(), 4u);
    EXPECT_GT(belts[0]->maxCar, 0);
    ASSERT_EQ(garages.size(), 1u);
    EXPECT_NEAR(garages[0]->transform().forward().x, 1.0f, 1e-5f);
    EXPECT_NEAR(garages[0]->transform().localScale().x, 0.8f, 1e-6f);
    EXPECT_EQ(garages[0]->CarsInside(), 3);
}

struct BadFileCase {
    const char* name;
    const char* text;  // null: no file at all
    const char* error;
};

// Cases print by name in test lists and failure messages, not as bytes.
void PrintTo(const BadFileCase& c, std::ostream* os) { *os << c.name; }

// The scene fixture already derives from ::testing::Test, so the parameter comes from
// WithParamInterface; TestWithParam would bring in a second Test base.
class LevelManagerBadFiles : public LevelManagerTest, public ::testing::WithParamInterface<BadFileCase> {};

TEST_P(LevelManagerBadFiles, LogOneLineAndPlaceNothing) {
    if (GetParam().text) WriteLevel(31, GetParam().text);
    LevelManager* manager = MakeManager();
    manager->LoadElement(31);
    EXPECT_TRUE(LoggedLineContaining(GetParam().error));
    // Exactly one line: a failed load must not set off further errors from later steps.
    EXPECT_EQ(errors.size(), 1u);
    EXPECT_FALSE(manager->Data());
    EXPECT_EQ(manager->GetTotalCar(), 0);
    EXPECT_TRUE(ActiveVehicles().empty());
    scene.RunFor(0.1);  // the scene goes on
}

// One more passenger than a level may hold: a million of them played for
// minutes at hundreds of megabytes.
std::string CrowdedLevel() {
    // The list opens with one entry and the loop adds kMaxPassengers more, giving 10001 against a
    // limit of 10000.
    std::string text = R"({"LevelData":{"GuestColor":[0)";
    for (std::size_t i = 0; i < LevelFile::kMaxPassengers; ++i) text += ",0";
    return text + "]}}";
}
// BadFileCase keeps the raw pointer from c_str(), so the string has to live as long as the test
// program and not be a temporary.
const std::string kCrowdedLevel = CrowdedLevel();
// One vehicle too many, counted over the lot, the garages and the belts.
std::string BusyLevel() {
    std::string text = R"({"LevelData":{"CarInfo":[{})";
    // The lot gets kMaxVehicles - 1 entries, here 499. One more in the garage and one on the belt
    // make 501, so no single list is over the limit and only the sum is.
    for (std::size_t i = 1; i < LevelFile::kMaxVehicles - 1; ++i) text += ",{}";
    return text + R"(],"GarageInfo":[{"cars":[{}]}],"ConveyorBeltInfo":[{"cars":[{}]}]}})";
}
const std::string kBusyLevel = BusyLevel();

// In NotJson the text is 13 characters long, so the parser reports column 14, just past the end.
INSTANTIATE_TEST_SUITE_P(
    Cases, LevelManagerBadFiles,
    ::testing::Values(BadFileCase{"Missing", nullptr, "JSON file is not found (Jsons/Level31)"},
                      BadFileCase{"NotJson", "{\"LevelData\":", "Jsons/Level31.json: not JSON: parse error at line 1, column 14"},
                      BadFileCase{"WrongType", R"({"LevelData":{"CarInfo":[{"carSize":"big"}]}})",
                                  "Failed to parse JSON data. (/"},  // the file named by its whole path
                      BadFileCase{"TooManyPassengers", kCrowdedLevel.c_str(), "10001 passengers, more than the 10000"},
                      BadFileCase{"TooManyVehicles", kBusyLevel.c_str(), "501 vehicles, more than the 500"}),
    [](const auto& paramInfo) { return std::string(paramInfo.param.name); });

TEST_F(LevelManagerTest, SecondBuildReusesWhatTheEndOfTheFirstReturned) {
    WriteLevel(5, kMixedLevel);
    // The first count has to wait for the warm-up to finish; copies added later would be mistaken
    // for returned ones.
    scene.RunFor(2.0);  // the pool's warm-up, ten idle copies per kind
    std::size_t before = 0;
    for (const auto& [name, p] : pool->dicPools) before += p->stack.size();

    MakeManager()->LoadElement(5);
    scene.RunFor(1.0);
    GameDevelopmentKit::Scripts::EventDispatcher::Instance()->PostEvent(GameDevelopmentKit::Scripts::EventID::EndGame);
    // Deactivating a pooled object is what puts it back on its pool's stack.
    for (auto* v : ActiveVehicles()) v->gameObject().SetActive(false);  // what each vehicle does on EndGame

    std::size_t after = 0;
    for (const auto& [name, p] : pool->dicPools) after += p->stack.size();
    // A lower count would mean an object was not returned, a higher one that the build made a new
    // object although idle ones were waiting.
    EXPECT_EQ(after, before) << "every object went home and none was made";
}

}  // namespace
}  // namespace level_manager_test
