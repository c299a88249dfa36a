/*
 * Checks the three physics queries (box cast, raycast and box overlap) against small scenes of box
 * colliders placed by the shared fixture. The early tests work out distances, normals and hit
 * colliders by hand. The last one compares the queries with a loop that hands each box's footprint
 * to the engine's own footprint functions, so a difference there points at how candidates are
 * found and not at the geometry. Queries pass busMask unless a test wants the default.
 */
#include <array>
#include <cmath>
#include <functional>
#include <random>
#include <vector>

#include <gtest/gtest.h>

#include "PhysicsTestScene.h"
#include "engine/Footprint.h"
#include "engine/Physics.h"
#include "engine/Ray.h"

namespace physics_test::query_test {
namespace {

using engine::BoxCollider;
using engine::Physics;
using engine::Ray;
using engine::RaycastHit;

// Tolerance for distances, points and normals worked out by hand, since the engine computes in
// float.
constexpr float kExact = 1e-4f;
// glm takes w first, so this is the identity rotation.
const glm::quat kNoTurn(1, 0, 0, 0);

using PhysicsQueryTest = PhysicsScene;

// A box that is switched off, on another layer or on an inactive object is
// invisible to every query; the box behind it is met instead. Undoing the
// change brings it back.
TEST_F(PhysicsQueryTest, HiddenCollidersAreNeverMet) {
    struct Case {
        const char* name;
        // Called with true to hide the box and with false to undo exactly that change.
        std::function<void(BoxCollider&, bool hidden)> set;
    };
    const Case cases[] = {
        {"collider disabled", [](BoxCollider& b, bool hidden) { b.SetEnabled(!hidden); }},
        {"object inactive", [](BoxCollider& b, bool hidden) { b.gameObject().SetActive(!hidden); }},
        {"parent inactive", [](BoxCollider& b, bool hidden) { b.gameObject().parent()->SetActive(!hidden); }},
        {"object on another layer",
         [this](BoxCollider& b, bool hidden) { b.gameObject().SetLayer(hidden ? obstacleLayer : busLayer); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        engine::GameObject* parent = engine::GameObject::Create("parent");
        // Only the near box hangs under the parent, so switching the parent off leaves the far box
        // visible. Passing -1 as layer means the Bus layer.
        BoxCollider* nearBox = AddBox("near", {0, 0.5f, 6.5f}, kVehicleSize, 0, -1, parent);
        BoxCollider* farBox = AddBox("far", {0, 0.5f, 12.5f}, kVehicleSize);

        // The vehicle's half length is 1.75, so the sweep meets the near box after 6.5 - 1.75 -
        // 1.75 = 3 and the far one after 12.5 - 3.5 = 9. Both lie within the reach of 15, so a
        // wrong answer cannot come from the range.
        auto sweep = [&] {
            RaycastHit hit;
            return Physics::BoxCast({0, 0.5f, 0}, kVehicleHalf, {0, 0, 1}, hit, kNoTurn, 15.0f, busMask)
                       ? hit.collider : nullptr;
        };
        auto ray = [&] {
            RaycastHit hit;
            return Physics::Raycast(Ray({0, 0.5f, 0}, {0, 0, 1}), 100.0f, busMask, hit) ? hit.collider : nullptr;
        };
        // The query spans z 4.5 to 14.5 and so covers both boxes, which reach from 4.75 to 8.25
        // and from 10.75 to 14.25. Four slots leave room for a wrongly reported extra.
        auto overlaps = [&] {
            std::array<BoxCollider*, 4> found{};
            int n = Physics::OverlapBoxNonAlloc({0, 0.5f, 9.5f}, {1, 1, 5}, found, kNoTurn, busMask);
            return std::vector<BoxCollider*>(found.begin(), found.begin() + n);
        };

        c.set(*nearBox, true);
        EXPECT_EQ(sweep(), farBox);
        EXPECT_EQ(ray(), farBox);
        EXPECT_EQ(overlaps(), std::vector<BoxCollider*>{farBox});

        c.set(*nearBox, false);
        EXPECT_EQ(sweep(), nearBox);
        EXPECT_EQ(ray(), nearBox);
        EXPECT_EQ(overlaps().size(), 2u);

        // Both boxes must go before the next case puts new ones in the same places. The near box
        // goes with its parent; the far box has none and is destroyed by itself.
        engine::GameObject::Destroy(parent);
        engine::GameObject::Destroy(&farBox->gameObject());
    }
}

TEST_F(PhysicsQueryTest, DestroyedCollidersLeaveTheQueries) {
    BoxCollider* box = AddBox("doomed", {0, 0.5f, 6.5f}, kVehicleSize);
    RaycastHit hit;
    // The same cast has to hit first, otherwise the miss after Destroy would prove nothing.
    ASSERT_TRUE(Physics::BoxCast({0, 0.5f, 0}, kVehicleHalf, {0, 0, 1}, hit, kNoTurn, 15.0f, busMask));
    engine::GameObject::Destroy(&box->gameObject());
    EXPECT_FALSE(Physics::BoxCast({0, 0.5f, 0}, kVehicleHalf, {0, 0, 1}, hit, kNoTurn, 15.0f, busMask));
}

TEST_F(PhysicsQueryTest, RaycastMeetsTheFirstFaceItEnters) {
    struct Case {
        const char* name;
        glm::vec3 origin, direction;
        float maxDistance;
        bool hits;
        // Measured in world units whatever the length of the direction: (0, 0, 5) still gives 9,
        // not 9 / 5.
        float distance;
        glm::vec3 normal;
    };
    // One box: 2 x 1 x 4 at (0, 0.5, 10), turned 90 degrees, so 4 along x and 2 along z.
    const Case cases[] = {
        {"straight ahead", {0, 0.5f, 0}, {0, 0, 1}, 100, true, 9.0f, {0, 0, -1}},
        {"unnormalised direction", {0, 0.5f, 0}, {0, 0, 5}, 100, true, 9.0f, {0, 0, -1}},
        {"from the side", {-10, 0.5f, 10}, {1, 0, 0}, 100, true, 8.0f, {-1, 0, 0}},
        {"straight down onto the top", {1, 20, 10.5f}, {0, -1, 0}, 100, true, 19.0f, {0, 1, 0}},
        {"down a slope onto the top", {0, 10, 0}, glm::normalize(glm::vec3(0, -9, 10)), 100, true,
         std::sqrt(81.0f + 100.0f), {0, 1, 0}},
        {"too short", {0, 0.5f, 0}, {0, 0, 1}, 8.9f, false, 0, {}},
        {"over the top", {0, 1.01f, 0}, {0, 0, 1}, 100, false, 0, {}},
        {"past the end", {2.01f, 0.5f, 0}, {0, 0, 1}, 100, false, 0, {}},
        {"pointing away", {0, 0.5f, 0}, {0, 0, -1}, 100, false, 0, {}},
        {"starting inside", {0, 0.5f, 10}, {0, 0, 1}, 100, false, 0, {}},
        {"zero direction", {0, 0.5f, 0}, {0, 0, 0}, 100, false, 0, {}},
    };
    // The turned box spans x -2 to 2, y 0 to 1 and z 9 to 11. From z 0 the near face is 9 away,
    // from x -10 the side is 8 away, and from y 20 the top is 19 away. The slope drops 9 while
    // moving 10 along z, so it lands on the top at z 10; at z 9 it is still at y 1.9, above the
    // front face.
    BoxCollider* box = AddBox("box", {0, 0.5f, 10}, {2, 1, 4}, 90);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        RaycastHit hit;
        Ray ray(c.origin, c.direction);
        ASSERT_EQ(Physics::Raycast(ray, c.maxDistance, busMask, hit), c.hits);
        if (!c.hits) continue;
        EXPECT_EQ(hit.collider, box);
        EXPECT_EQ(hit.transform(), &box->transform());
        EXPECT_NEAR(hit.distance, c.distance, kExact);
        EXPECT_NEAR(glm::distance(hit.normal, c.normal), 0.0f, kExact);
        // GetPoint must work with the normalised direction too: stepping 9 along (0, 0, 5) as
        // given would end at z 45.
        EXPECT_NEAR(glm::distance(hit.point, ray.GetPoint(c.distance)), 0.0f, kExact);
    }
}

TEST_F(PhysicsQueryTest, RaycastFromInsideOneBoxMeetsTheNext) {
    AddBox("around", {0, 0.5f, 0}, kVehicleSize);
    BoxCollider* second = AddBox("second", {0, 0.5f, 5}, kVehicleSize);
    AddBox("third", {0, 0.5f, 9}, kVehicleSize);
    RaycastHit hit;
    // This overload takes neither distance nor mask. The box around the origin does not count,
    // since the ray never enters it from outside; the next front face is at 5 - 1.75 = 3.25, and
    // the third box's at 7.25.
    ASSERT_TRUE(Physics::Raycast(Ray({0, 0.5f, 0}, {0, 0, 1}), hit));
    EXPECT_EQ(hit.collider, second);
    EXPECT_NEAR(hit.distance, 5 - 1.75f, kExact);
}

TEST_F(PhysicsQueryTest, OverlapWritesNoMoreThanTheBufferHolds) {
    struct Case {
        const char* name;
        std::size_t slots;
        int expected;
    };
    // The expected count is the smaller of the slot count and the three boxes that overlap.
    const Case cases[] = {{"no slot", 0, 0}, {"one slot", 1, 1}, {"two slots", 2, 2}, {"room to spare", 6, 3}};
    std::vector<BoxCollider*> inside = {AddBox("a", {0, 0.5f, 0}, kVehicleSize),
                                        AddBox("b", {1.0f, 0.5f, 1.0f}, kVehicleSize, 45),
                                        AddBox("c", {-1.5f, 0.5f, -2}, kVehicleSize)};
    AddBox("far away", {8, 0.5f, 0}, kVehicleSize);
    // Stands exactly where "a" does, so only the mask can keep it out.
    AddBox("other layer", {0, 0.5f, 0}, kVehicleSize, 0, obstacleLayer);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // An address that belongs to no collider. It is only compared, never dereferenced.
        BoxCollider* sentinel = reinterpret_cast<BoxCollider*>(&inside);
        // One slot more than the query is told about; the span hides it, so a write past the end
        // shows up as a changed sentinel.
        std::vector<BoxCollider*> buffer(c.slots + 1, sentinel);
        int n = Physics::OverlapBoxNonAlloc({0, 0.5f, 0}, {2, 1, 2}, std::span(buffer).first(c.slots), kNoTurn,
                                            busMask);
        ASSERT_EQ(n, c.expected);
        EXPECT_EQ(buffer[c.slots], sentinel) << "wrote past the buffer";
        for (int i = 0; i < n; ++i) {
            EXPECT_NE(std::find(inside.begin(), inside.end(), buffer[static_cast<std::size_t>(i)]), inside.end());
            // A box may be reported once only, even if the search could reach it by several ways.
            for (int j = 0; j < i; ++j) EXPECT_NE(buffer[static_cast<std::size_t>(i)], buffer[static_cast<std::size_t>(j)]);
        }
    }
}

TEST_F(PhysicsQueryTest, OverlapFollowsTheTurnOfTheQueryBox) {
    // A thin box turned 45 degrees reaches a box off its axis that the unturned one misses.
    BoxCollider* offAxis = AddBox("off axis", {3, 0.5f, 3}, {1, 1, 1});
    // Unturned, the box reaches only 0.25 to the side, while the target starts at x 2.5. Turned 45
    // degrees, its long axis runs 5 out along the diagonal, past the target's centre at about
    // 4.24.
    const glm::vec3 center{0, 0.5f, 0}, half{0.25f, 0.5f, 5};
    EXPECT_TRUE(Physics::OverlapBox(center, half, kNoTurn, busMask).empty());
    EXPECT_EQ(Physics::OverlapBox(center, half, engine::rot::Euler(0, 45, 0), busMask),
              std::vector<BoxCollider*>{offAxis});
    // Touching counts: the query's right face meets the box's left face.
    EXPECT_EQ(Physics::OverlapBox({3 - 0.5f - 0.25f, 0.5f, 3}, {0.25f, 0.5f, 0.5f}, kNoTurn, busMask),
              std::vector<BoxCollider*>{offAxis});
}

// The tree must never lose a candidate: on a crowded, shuffled lot every
// query agrees with a plain loop over all boxes, also after boxes move.
TEST_F(PhysicsQueryTest, TreeQueriesAgreeWithTestingEveryBox) {
    // A fixed seed gives the generator the same sequence on each run, so a failing round can be
    // repeated.
    std::mt19937 random(1234);
    std::uniform_real_distribution<float> x(-9, 9), z(-13.5f, 7.1f), yaw(0, 360), unit(-1, 1), length(0.5f, 4);
    std::vector<BoxCollider*> boxes;
    // Each fifth box goes on the Obstacle layer, which leaves 120 of the 150 for the queries to
    // find.
    for (int i = 0; i < 150; ++i) {
        glm::vec3 size{length(random), 1, length(random)};
        boxes.push_back(AddBox("box", {x(random), 0.5f, z(random)}, size, yaw(random), i % 5 == 0 ? obstacleLayer : -1));
    }
    // Takes the footprint function as a parameter, so the sweep and the ray share one loop.
    auto everyBox = [&](auto&& test) {
        // Returns the nearest hit by testing each live box on the Bus layer.
        RaycastHit best;
        bool found = false;
        for (BoxCollider* b : boxes) {
            if (b->gameObject().layer() != busLayer) continue;
            RaycastHit h;
            if (test(b->worldFootprint(), h) && (!found || h.distance < best.distance)) {
                best = h;
                best.collider = b;
                found = true;
            }
        }
        return std::pair(found, best);
    };
    for (int round = 0; round < 400; ++round) {
        SCOPED_TRACE(round);
        glm::vec3 from{x(random), 0.5f, z(random)};
        // Each fourth round may slope up or down; the others stay level.
        glm::vec3 direction = glm::normalize(glm::vec3(unit(random), round % 4 == 0 ? unit(random) : 0, unit(random)));
        glm::vec3 half{length(random) * 0.5f, 0.5f, length(random) * 0.5f};
        glm::quat turn = engine::rot::Euler(0, yaw(random), 0);
        // Each seventh round has no range limit, which the search must cope with as well as with a
        // bounded reach.
        float reach = round % 7 == 0 ? Physics::Infinity : 15.0f;

        RaycastHit hit;
        bool swept = Physics::BoxCast(from, half, direction, hit, turn, reach, busMask);
        engine::Footprint moving = engine::Footprint::FromBox(from, half, turn);
        auto [sweptAll, sweptBest] = everyBox([&](const engine::Footprint& f, RaycastHit& h) {
            return engine::SweepFootprint(moving, direction, reach, f, h);
        });
        ASSERT_EQ(swept, sweptAll);
        if (swept) {
            // Distances are compared and not colliders, as two boxes may be met at the same
            // distance.
            EXPECT_NEAR(hit.distance, sweptBest.distance, 1e-5f);
        }

        bool rayed = Physics::Raycast(Ray(from, direction), reach, busMask, hit);
        auto [rayedAll, rayedBest] = everyBox([&](const engine::Footprint& f, RaycastHit& h) {
            return engine::RaycastFootprint(from, direction, reach, f, h);
        });
        ASSERT_EQ(rayed, rayedAll);
        if (rayed) {
            EXPECT_NEAR(hit.distance, rayedBest.distance, 1e-5f);
        }

        // Doubling the half extents makes the query larger, so more boxes overlap and more of the
        // tree is visited.
        std::vector<BoxCollider*> overlapping = Physics::OverlapBox(from, half * 2.0f, turn, busMask);
        std::size_t overlappingAll = 0;
        engine::Footprint query = engine::Footprint::FromBox(from, half * 2.0f, turn);
        for (BoxCollider* b : boxes)
            if (b->gameObject().layer() == busLayer && engine::FootprintsOverlap(query, b->worldFootprint()))
                ++overlappingAll;
        ASSERT_EQ(overlapping.size(), overlappingAll);

        // Shuffle a few boxes around between queries.
        for (int k = 0; k < 5; ++k) {
            // The same box may be drawn twice. Moving it through its transform, with no call to
            // Physics, checks that the next round's queries notice the change by themselves.
            BoxCollider* b = boxes[random() % boxes.size()];
            b->transform().SetPosition({x(random), 0.5f, z(random)});
            b->transform().SetRotation(engine::rot::Euler(0, yaw(random), 0));
        }
    }
}

}  // namespace
}  // namespace physics_test::query_test
