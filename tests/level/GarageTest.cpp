/*
 * Exercises a garage that lets its queued vehicles out one at a time. Build writes a level, loads
 * it through LevelManager and returns the garage found in the scene; the tests then step the scene
 * or make vehicles leave, and read the label, the vehicles outside and the release count. A
 * release needs a free exit area: a vehicle standing there is listened to, and its start to leave
 * sets off the next attempt. Blockers are written into the same level, so AddBlocker has to be
 * called before Build.
 */
#include <string>

#include <gtest/gtest.h>

#include "engine/ui/Text.h"
#include "game/EventDispatcher.h"
#include "level/Garage.h"
#include "level/LevelFile.h"
#include "level/LevelManager.h"
#include "LevelSceneFixture.h"

namespace garage_test {
namespace {

// A garage on the left edge with its door facing +x, as the level builder
// places one: world (-7.6, 0, 0).
class GarageTest : public LevelSceneFixture {
protected:
    // Makes one queued vehicle per size. Its colour is its index, which later shows up as the
    // vehicle's id and tells the vehicles apart. Returns null when the loaded scene holds no
    // garage.
    Garage* Build(std::vector<int> sizes) {
        std::vector<CarInfo> cars;
        for (std::size_t i = 0; i < sizes.size(); ++i) {
            CarInfo c;
            c.carColor = static_cast<int>(i);
            c.carSize = sizes[i];
            cars.push_back(c);
        }
        LevelDataWrapper w;
        GarageInfo g;
        // Level units are 0.8 of a world unit, so -7.6 is written as -9.5 and scaled back on
        // loading.
        g.garagePosition.x = -7.6f / 0.8f;
        // Heading code 6 points along +x, into the level from the left edge.
        g.direction = 6;
        g.cars = cars;
        w.LevelData.GarageInfo = {g};
        w.LevelData.CarInfo = blockers;
        WriteLevel(3, LevelFile::Write(w));
        manager = engine::GameObject::Create("Level")->AddComponent<LevelManager>();
        manager->LoadElement(3);
        std::vector<Garage*> found;
        for (const auto& root : scene.roots()) root->GetComponentsInChildren<Garage>(found);
        return found.empty() ? nullptr : found.front();
    }
    // Takes world units and divides by 0.8 as Build does; the file's y is the world's z. Colour 9
    // marks a blocker, and Released filters on it, so a garage in these tests must hold fewer than
    // ten vehicles.
    void AddBlocker(float worldX, float worldZ) {
        CarInfo c;
        c.carColor = 9;
        c.carPosition.x = worldX / 0.8f;
        c.carPosition.y = worldZ / 0.8f;
        blockers.push_back(c);
    }
    // Vehicles standing in front of the door, newest last.
    std::vector<StandInVehicle*> Released() {
        std::vector<StandInVehicle*> out;
        for (auto* v : ActiveVehicles())
            if (v->id != 9) out.push_back(v);
        return out;
    }
    std::vector<CarInfo> blockers;
    LevelManager* manager = nullptr;
};

TEST_F(GarageTest, LabelCountsDownOneReleaseAtATime) {
    Garage* garage = Build({0, 0, 0});
    ASSERT_NE(garage, nullptr);
    EXPECT_EQ(garage->text->text(), "3");
    scene.RunFor(0.1);
    ASSERT_EQ(Released().size(), 1u);
    EXPECT_EQ(garage->text->text(), "2");
    // The first release has already brought the label from 3 to 2. Each departure lets the next
    // vehicle out, giving 1 and then 0; the third departure finds the queue empty, so the label
    // stays at 0.
    for (const char* expected : {"1", "0", "0"}) {
        StandInVehicle* leaving = Released().back();
        leaving->StartLeaving();
        // Released counts active vehicles only, so the one that left is switched off here to keep
        // it out of the next lookup.
        leaving->gameObject().SetActive(false);  // it drove away
        EXPECT_EQ(garage->text->text(), expected);
        EXPECT_EQ(garage->colliders[0], nullptr) << "the one leaving no longer blocks";
    }
    EXPECT_TRUE(Released().empty());
    // Counts the releases made and stops at the length of the queue, even after the last
    // departure.
    EXPECT_EQ(garage->countSpawnCar, 3);
}

TEST_F(GarageTest, ReleasedVehicleGrowsOutOfTheDoorIntoTheExitArea) {
    Garage* garage = Build({2});
    // Long enough for the release tween to finish, so position and scale are read at rest.
    scene.RunFor(1.0);
    auto released = Released();
    ASSERT_EQ(released.size(), 1u);
    EXPECT_EQ(released[0]->seats, 10) << "carSize 2 releases the ten-seat vehicle";
    EXPECT_EQ(released[0]->id, 0);
    const glm::vec3 rest = garage->pointSpawn2->position();
    EXPECT_NEAR(glm::distance(released[0]->transform().position(), rest), 0.0f, 1e-4f);
    EXPECT_NEAR(released[0]->transform().localScale().x, 0.8f, 1e-5f);
    EXPECT_NEAR(released[0]->transform().forward().x, 1.0f, 1e-5f) << "out along the garage's heading";
}

TEST_F(GarageTest, OccupiedExitWaitsForTheBlockerToLeave) {
    // Stands 3 units in front of the garage, inside the area a released vehicle would need.
    AddBlocker(-4.6f, 0.0f);
    Garage* garage = Build({0, 0});
    scene.RunFor(0.5);
    EXPECT_TRUE(Released().empty());
    EXPECT_EQ(garage->text->text(), "2");

    StandInVehicle* blocker = ActiveVehicles().front();
    blocker->StartLeaving();
    // No frame has been stepped since StartLeaving, so the release has to happen inside the
    // blocker's own event.
    EXPECT_EQ(Released().size(), 1u) << "released at once when the blocker starts to leave";
    EXPECT_EQ(garage->text->text(), "1");
}

TEST_F(GarageTest, TwoBlockersAreWaitedForOneAfterTheOther) {
    AddBlocker(-4.6f, -0.6f);
    AddBlocker(-3.2f, 0.6f);
    Garage* garage = Build({0});
    scene.RunFor(0.5);
    auto standing = ActiveVehicles();
    ASSERT_EQ(standing.size(), 2u);
    // Which blocker the garage finds first is not fixed, so the test finds it by looking for the
    // one that has a listener.
    int listened = -1;
    for (int i = 0; i < 2; ++i)
        if (!standing[static_cast<std::size_t>(i)]->OnStartMoveOut.Empty()) listened = i;
    ASSERT_NE(listened, -1);
    StandInVehicle* first = standing[static_cast<std::size_t>(listened)];
    StandInVehicle* second = standing[static_cast<std::size_t>(1 - listened)];
    EXPECT_TRUE(second->OnStartMoveOut.Empty()) << "only the one found first is watched";

    first->StartLeaving();
    // The first departure only triggers another look at the exit. That look finds the second
    // blocker and moves the listening to it, so nothing is released yet.
    EXPECT_TRUE(Released().empty());
    EXPECT_FALSE(second->OnStartMoveOut.Empty());
    second->StartLeaving();
    EXPECT_EQ(Released().size(), 1u);
    EXPECT_EQ(garage->text->text(), "0");
}

TEST_F(GarageTest, EndOfPlayMidReleaseSendsTheGarageHome) {
    Garage* garage = Build({0, 0});
    scene.RunFor(0.1);  // the release tween is running
    // The garage must react within PostEvent: the next line checks it with no frame in between.
    GameDevelopmentKit::Scripts::EventDispatcher::Instance()->PostEvent(GameDevelopmentKit::Scripts::EventID::EndGame);
    EXPECT_FALSE(garage->gameObject().activeSelf());
    scene.RunFor(1.0);  // the tween finishes on the vehicle harmlessly
    // Refresh empties the queue and the count, so a garage used again does not carry on from its
    // last level.
    garage->Refresh();
    EXPECT_EQ(garage->countSpawnCar, 0);
    EXPECT_TRUE(garage->CarInfos().empty());
}

}  // namespace
}  // namespace garage_test
