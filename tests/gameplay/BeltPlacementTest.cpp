// Belt vehicles of the shipped levels, in the real game: each belt runs until
// every entry of its list has ridden from the entry to the exit, and every
// riding vehicle stays inside the lot's painted border line all the way.

#include <algorithm>
#include <limits>
#include <set>

#include <fmt/format.h>

#include "GamePlayFixture.h"
#include "engine/BoxCollider.h"
#include "level/LotGeometry.h"

namespace belt_placement_test {

class BeltPlacementTest : public GamePlayFixture {};

TEST_F(BeltPlacementTest, EveryShippedBeltVehicleStaysInsideTheLotBorderAllAlongItsRide) {
    int levelsWithBelts = 0;
    for (int level = 1; level <= 30; ++level) {
        SCOPED_TRACE(fmt::format("level {}", level));
        StartGame(level);
        std::vector<ConveyorBelt*> belts;
        scene.ForEachObject([&belts](engine::GameObject& o) {
            if (auto* b = o.GetComponent<ConveyorBelt>(); b && o.activeInHierarchy()) belts.push_back(b);
        });
        if (belts.empty()) continue;
        ++levelsWithBelts;

        // Long enough for the last place of the list to reach the exit.
        double seconds = 0;
        for (const ConveyorBelt* b : belts) {
            const float ride = b->pointSpawn2->position().x - b->pointSpawn1->position().x;
            const auto places = static_cast<float>(std::max(b->carInfos.size(), static_cast<std::size_t>(b->maxCar)));
            seconds = std::max(seconds, static_cast<double>((places * b->spaceBetweenCar + ride) / b->speed) + 1.0);
        }
        std::set<std::pair<const ConveyorBelt*, int>> entriesSeen;
        float lowest = std::numeric_limits<float>::max();
        float firstX = std::numeric_limits<float>::max(), lastX = std::numeric_limits<float>::lowest();
        std::string firstOutside;
        const auto frames = static_cast<int>(seconds / scene.fixedStep());
        for (int frame = 0; frame < frames; ++frame) {
            Step();
            for (const ConveyorBelt* b : belts)
                for (const LevelVehicle* car : b->carsShow) {
                    const auto* collider = car->gameObject().GetComponent<engine::BoxCollider>();
                    ASSERT_NE(collider, nullptr);
                    const engine::Footprint box = collider->worldFootprint();
                    entriesSeen.insert({b, car->indexInConveyorBelt});
                    lowest = std::min(lowest, box.boundsMin().y);
                    firstX = std::min(firstX, car->transform().position().x);
                    lastX = std::max(lastX, car->transform().position().x);
                    if (firstOutside.empty() && !LotGeometry::InsidePaint(box.boundsMin(), box.boundsMax()))
                        firstOutside = fmt::format("entry {} at x {:.2f}: box x {:.2f}..{:.2f}, z from {:.2f}",
                                                   car->indexInConveyorBelt, box.center.x, box.boundsMin().x,
                                                   box.boundsMax().x, box.boundsMin().y);
                }
        }
        EXPECT_EQ(firstOutside, "") << "lowest z " << lowest << ", the line's inner edge at "
                                    << LotGeometry::kBottom + LotGeometry::kPaintInner;
        std::size_t listed = 0;
        for (const ConveyorBelt* b : belts) listed += b->carInfos.size();
        EXPECT_EQ(entriesSeen.size(), listed) << "every entry of every list rode";
        // The rides were seen from one end of the belt to the other (a
        // vehicle moves one frame's way in the frame it comes on).
        const float frameWay = 1.5f * belts.front()->speed * static_cast<float>(scene.fixedStep());
        EXPECT_LT(firstX, belts.front()->pointSpawn1->position().x + frameWay);
        EXPECT_GT(lastX, belts.front()->pointSpawn2->position().x - frameWay);
    }
    EXPECT_GE(levelsWithBelts, 10) << "the shipped levels bring belts from level 12 on";
}

}  // namespace belt_placement_test
