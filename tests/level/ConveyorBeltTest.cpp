#include <vector>

#include <gtest/gtest.h>

#include "level/ConveyorBelt.h"
#include "LevelSceneFixture.h"

namespace conveyor_belt_test {
namespace {

// A belt whose ends are 5 units apart, one place per unit, one unit per
// second: a new place reaches the entry every 60 frames.
class ConveyorBeltTest : public LevelSceneFixture {
protected:
    void SetUp() override {
        LevelSceneFixture::SetUp();
        belt = pool->GetObjectFromPool(PoolType::ConveyorBelt)->GetComponent<ConveyorBelt>();
        belt->Refresh();
        belt->gameObject().SetActive(true);
        belt->pointSpawn1->SetPosition({-2.5f, 0, 0});
        belt->pointSpawn2->SetPosition({2.5f, 0, 0});
        belt->speed = 1;
        belt->spaceBetweenCar = 1;
    }
    void Setup(int entries, int carSize = 0) {
        std::vector<CarInfo> cars(static_cast<std::size_t>(entries));
        for (auto& c : cars) c.carSize = carSize;
        belt->Setup(cars);
    }
    // Frame by frame, what each new place brought: its entry index, or -1
    // for an empty place.
    std::vector<int> Places(int count) {
        std::vector<int> shown;
        while (static_cast<int>(shown.size()) < count) {
            const int before = belt->lastIndexSpawn;
            scene.Step(scene.fixedStep());
            if (belt->lastIndexSpawn == before) continue;
            int entry = -1;
            for (LevelVehicle* car : belt->carsShow)
                if (car->transform().position().x < -2.4f) entry = car->indexInConveyorBelt;
            shown.push_back(entry);
        }
        return shown;
    }
    ConveyorBelt* belt = nullptr;
};

TEST_F(ConveyorBeltTest, ShortListIsFollowedByEmptyPlaces) {
    Setup(3);
    EXPECT_EQ(belt->maxCar, 5);
    EXPECT_EQ(Places(10), (std::vector<int>{0, 1, 2, -1, -1, 0, 1, 2, -1, -1}));
}

TEST_F(ConveyorBeltTest, LongListRepeatsWithoutAGap) {
    Setup(7);
    EXPECT_EQ(Places(9), (std::vector<int>{0, 1, 2, 3, 4, 5, 6, 0, 1}));
}

TEST_F(ConveyorBeltTest, LongFrameBringsOnePlacePerFrame) {
    Setup(7);
    belt->speed = 10;
    scene.Step(0.3);  // the belt advances three places at once
    EXPECT_EQ(belt->lastIndexSpawn, 0);
    for (int expected : {1, 2, 3, 3}) {
        scene.Step(0.001);
        EXPECT_EQ(belt->lastIndexSpawn, expected);
    }
}

TEST_F(ConveyorBeltTest, VehiclesLeaveAtTheExitAndComeBackOnTheNextPass) {
    Setup(1);
    scene.Step(scene.fixedStep());
    ASSERT_EQ(belt->carsShow.size(), 1u);
    LevelVehicle* car = belt->carsShow.front();
    scene.RunFor(4.9);
    EXPECT_EQ(belt->carsShow.size(), 1u);
    scene.RunFor(0.3);
    // Place 5 brought entry 0 on again at 5 s; the first pass left just after.
    EXPECT_FALSE(car->gameObject().activeSelf()) << "returned to the pool at the right end";
    ASSERT_EQ(belt->carsShow.size(), 1u);
    EXPECT_NE(belt->carsShow.front(), car);
    EXPECT_EQ(belt->carsShow.front()->indexInConveyorBelt, 0);
}

// With as many places as entries, an entry comes on again as its last pass
// reaches the exit. Were both on show, a tap on each would send one entry
// off the belt twice.
TEST_F(ConveyorBeltTest, AnEntryIsNeverOnTheBeltTwice) {
    for (int entries : {1, 5}) {
        SCOPED_TRACE(entries);
        belt->Refresh();
        Setup(entries);
        for (int frame = 0; frame < 12 * 60; ++frame) {
            scene.Step(scene.fixedStep());
            std::vector<int> copies(static_cast<std::size_t>(entries), 0);
            for (LevelVehicle* car : belt->carsShow) ++copies[static_cast<std::size_t>(car->indexInConveyorBelt)];
            for (int entry = 0; entry < entries; ++entry)
                ASSERT_LE(copies[static_cast<std::size_t>(entry)], 1) << "entry " << entry << ", frame " << frame;
        }
    }
}

TEST_F(ConveyorBeltTest, MovingVehicleStopsTheBeltUntilItIsBack) {
    Setup(2);
    Places(1);
    auto* car = static_cast<StandInVehicle*>(belt->carsShow.front());
    car->StartLeaving();
    const float s = belt->S;
    const float x = car->transform().position().x;
    scene.RunFor(1.0);
    EXPECT_EQ(belt->S, s);
    EXPECT_EQ(car->transform().position().x, x);
    car->BumpBack();
    scene.RunFor(0.5);
    EXPECT_GT(belt->S, s);
}

TEST_F(ConveyorBeltTest, ParkedVehicleLeavesAnEmptyPlaceForGood) {
    Setup(2);
    EXPECT_EQ(Places(1), (std::vector<int>{0}));
    auto* car = static_cast<StandInVehicle*>(belt->carsShow.front());
    car->StartLeaving();
    scene.RunFor(0.5);
    car->SettleInSlot();
    EXPECT_EQ(belt->countBusMove, 0);
    EXPECT_TRUE(belt->IsEmptied(0));
    EXPECT_TRUE(belt->carsShow.empty());
    EXPECT_EQ(Places(6), (std::vector<int>{1, -1, -1, -1, -1, 1}));
}

TEST_F(ConveyorBeltTest, SizeThreeOnABeltIsAFourSeatVehicle) {
    Setup(1, 3);
    Places(1);
    ASSERT_EQ(belt->carsShow.size(), 1u);
    EXPECT_EQ(static_cast<StandInVehicle*>(belt->carsShow.front())->seats, 4);
    EXPECT_NEAR(belt->carsShow.front()->transform().localScale().x, 0.8f, 1e-6f);
}

}  // namespace
}  // namespace conveyor_belt_test
