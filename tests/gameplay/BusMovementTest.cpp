// Vehicles: the exit route along the lot border, the sweep that decides
// between driving and bumping, and the bump itself.

#include <cmath>

#include "GamePlayFixture.h"
#include "engine/Prefabs.h"
#include "engine/Transform.h"
#include "game/HelperScript.h"
#include "level/LotExitCases.h"

namespace bus_movement_test {

class BusMovementTest : public GamePlayFixture {};

// One vehicle serves the whole table: it is moved and turned for each case, and ExitPath() works
// from the transform it has at that moment. The level holds no vehicles of its own. The table's
// points are flat, so their y is compared with world z.
TEST_F(BusMovementTest, ExitRouteFollowsTheBorderFromWhereTheHeadingCrossesIt) {
    WriteLayout(1, 4, 0);
    WriteLevel(1, {}, {});
    StartGame(1);
    engine::GameObject* object = engine::Prefabs::Instantiate("Bus4");
    auto* bus = object->GetComponent<BusMovement>();
    for (const LotExitCase& c : LotExitCases()) {
        SCOPED_TRACE(c.name);
        object->transform().SetPosition({c.position.x, 0, c.position.y});
        object->transform().SetRotation(engine::rot::LookRotation(glm::normalize(glm::vec3(c.forward.x, 0, c.forward.y))));
        std::span<const glm::vec3> path = bus->ExitPath();
        // Must stay an ASSERT: the loop indexes both lists by the path's size, so a shorter
        // expected route would be read past its end.
        ASSERT_EQ(path.size(), c.route.size());
        for (std::size_t i = 0; i < path.size(); ++i) {
            EXPECT_NEAR(path[i].x, c.route[i].x, 2e-3f) << "point " << i;
            EXPECT_NEAR(path[i].z, c.route[i].y, 2e-3f) << "point " << i;
            // The exit point at the template's exit height (0 here), the corners on the ground.
            EXPECT_EQ(path[i].y, 0.0f) << "point " << i;
        }
        // ExitPath() also has to leave the route's first point in posBouce, so this is checked
        // after the call and needs a case with at least one point.
        EXPECT_NEAR(bus->posBouce.x, c.route[0].x, 2e-3f);
        EXPECT_NEAR(bus->posBouce.z, c.route[0].y, 2e-3f);
    }
}

TEST_F(BusMovementTest, HeadingThatCrossesNoEdgeLogsAndGivesNoRoute) {
    WriteLayout(1, 4, 0);
    WriteLevel(1, {}, {});
    StartGame(1);
    engine::GameObject* object = engine::Prefabs::Instantiate("Bus4");
    object->transform().SetPosition({20, 0, 30});  // outside the lot, facing away from it
    auto* bus = object->GetComponent<BusMovement>();
    // A failed search shows as an empty span plus a log line, not as a partial route.
    EXPECT_TRUE(bus->ExitPath().empty());
    EXPECT_TRUE(Logged("Not find target"));
}

TEST_F(BusMovementTest, AVehicleFourteenUnitsAheadBlocksAndSixteenDoesNot) {
    // Box length 2.6 x 0.8 = 2.08, so centres are gap + 2.08 apart.
    for (float gap : {14.0f, 16.0f}) {
        SCOPED_TRACE(gap);
        WriteLayout(1, 4, 0);
        // Level coordinates are 0.8 of the way to world ones: y -15 stands at z -12. For the gap
        // of 14 the second vehicle gets y 5.1, which is z 4.08, so the centres are 16.08 apart.
        WriteLevel(1, {{.y = -15}, {.color = 1, .y = (-12 + gap + 2.08f) / 0.8f}}, {0, 0, 0, 0, 1, 1, 1, 1});
        StartGame(1);
        BusMovement* tapped = VehicleAt(0, -12);
        ASSERT_NE(tapped, nullptr);
        tapped->Move();
        // 15 only tells the two cases apart. With the way clear, Move() reserves a slot at once
        // and drives at full speed; when blocked it does neither.
        EXPECT_EQ(play().countParkingBusy == 1, gap > 15.0f);
        EXPECT_EQ(tapped->currentMoveSpeed == tapped->MaxSpeed, gap > 15.0f);
    }
}

TEST_F(BusMovementTest, BumpRunsAtSevenTimesTheDistanceAndReturnsExactly) {
    WriteLayout(1, 4, 0);
    // Box length 2.6 x 0.8 = 2.08: centres 5.08 apart leave a gap of 3.
    WriteLevel(1, {{.y = -10}, {.color = 1, .y = (-8 + 5.08f) / 0.8f}}, {0, 0, 0, 0, 1, 1, 1, 1});
    StartGame(1);
    BusMovement* tapped = VehicleAt(0, -8);
    BusMovement* other = VehicleAt(0, -8 + 5.08f);
    ASSERT_NE(tapped, nullptr);
    ASSERT_NE(other, nullptr);
    glm::vec3 start = tapped->transform().position();
    int backs = 0;
    // Registered before Move() so that the return cannot be missed; the count also shows when the
    // bump is over.
    tapped->OnMoveBackFinish.Add(engine::CallbackList<LevelVehicle*>::Callback::FromLambda(&backs, [&backs](LevelVehicle*) { ++backs; }));
    tapped->Move();
    // The gap of 3 times 7 gives 21.
    EXPECT_NEAR(tapped->currentMoveSpeed, 21.0f, 1e-3f);
    // A bump must not take a slot, or the vehicle would hold one while still standing in the lot.
    EXPECT_EQ(play().countParkingBusy, 0);
    ASSERT_TRUE(RunUntil([&] { return backs == 1; }, 2.0));
    glm::vec3 end = tapped->transform().position();
    EXPECT_FLOAT_EQ(end.x, start.x);
    EXPECT_FLOAT_EQ(end.z, start.z);
    EXPECT_EQ(CountTrace("sound", "key", "CarHit"), 1);
}

TEST_F(BusMovementTest, ATapWhileMovingIsIgnored) {
    WriteLayout(1, 4, 0);
    WriteLevel(1, {{.y = -10}}, {0, 0, 0, 0});
    StartGame(1);
    BusMovement* bus = VehicleAt(0, -8);
    bus->Move();
    Step(3);
    ASSERT_TRUE(bus->isMove);
    // The first Move() already reserved a slot; if this one were accepted, the count would reach
    // 2.
    bus->Move();
    EXPECT_EQ(play().countParkingBusy, 1);
}

// The second leg ends past the slot's stop point by the vehicle's parking
// offset, along the line from the slot's entry point to its stop point.
TEST_F(BusMovementTest, AVehicleHaltsPastItsSlotsStopPointAlongTheWayIn) {
    struct Case {
        const char* name;
        glm::vec3 entry, stop;
    };
    // The straight case alone would also pass if the offset were simply added to z; the slanted
    // one shows that it follows the direction from entry to stop.
    const Case cases[] = {
        {"straight in", {-6, 0, 7.1f}, {-6, 0, 10.5f}},
        {"slanted in", {-6, 0, 7.1f}, {-3, 0, 11.1f}},  // unit (0.6, 0, 0.8)
    };
    int level = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ++level;  // each case its own level: a layout file is read once
        auto point = [](glm::vec3 p) { return nlohmann::json{p.x, p.y, p.z}; };
        nlohmann::json slot = {{"position", point(c.stop)}, {"yaw", 0},           {"isUnlock", true},
                               {"entryPoint", point(c.entry)}, {"stopPoint", point(c.stop)},
                               {"floorPoint", {c.stop.x, 0, 14.2}}};
        nlohmann::json layout = {{"slots", {slot}}, {"vip", slot}};
        // The stream is a temporary, so the file is closed and complete at the end of this
        // statement, before StartGame() reads it.
        std::ofstream(overlay / "Levels" / ("Level" + std::to_string(level) + ".json")) << layout.dump();
        // The passengers are colour 1 and the vehicle colour 0, so nobody boards and it cannot
        // fill up and leave before its position is read.
        WriteLevel(level, {{.y = -10}}, {1, 1, 1, 1});
        StartGame(level);
        BusMovement* bus = VehicleAt(0, -8);
        ASSERT_NE(bus, nullptr);
        // With an offset of zero the halt would equal the stop point and the check below would
        // prove nothing.
        ASSERT_GT(bus->offsetParking, 0.0f);
        bus->Move();
        ASSERT_TRUE(RunUntil([&] { return bus->isEnteredParkingLot; }, 5.0));
        // For an offset d the slanted case expects x -3 + 0.6d and z 11.1 + 0.8d.
        glm::vec3 expected = c.stop + glm::normalize(c.stop - c.entry) * bus->offsetParking;
        glm::vec3 at = bus->transform().position();
        EXPECT_NEAR(at.x, expected.x, 1e-3f);
        EXPECT_NEAR(at.z, expected.z, 1e-3f);
    }
}

}  // namespace bus_movement_test
