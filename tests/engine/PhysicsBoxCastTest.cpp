/*
 * Checks box sweeps against distances, contact points and normals worked out by hand. Most tests
 * place boxes through the fixture, sweep a vehicle-sized box from near the origin along +z and
 * compare the hit; those that loop over a case table destroy their boxes after each case so that
 * the next starts clear. The later tests move a box between queries, or within a frame, to show
 * that a sweep uses current positions. The sums rely on a vehicle being 1.6 wide, 1 high and 3.5
 * long.
 */
#include <cmath>
#include <functional>
#include <string>

#include <gtest/gtest.h>

#include "PhysicsTestScene.h"
#include "engine/Physics.h"

namespace physics_test::box_cast_test {
namespace {

using engine::BoxCollider;
using engine::Physics;
using engine::RaycastHit;

constexpr float kExact = 1e-4f;

glm::quat Yaw(float degrees) { return engine::rot::Euler(0.0f, degrees, 0.0f); }
// Unit vector on the ground for a yaw: 0 degrees gives +z and 90 gives +x, hence sine in x and
// cosine in z.
glm::vec3 Heading(float degrees) {
    return {std::sin(glm::radians(degrees)), 0.0f, std::cos(glm::radians(degrees))};
}

using BoxCastTest = PhysicsScene;

// The caster's own box, or any box it already overlaps, must not stop the
// sweep however deep the overlap; the box further on is what it meets.
TEST_F(BoxCastTest, IgnoresBoxesOverlappedAtTheStartHoweverDeep) {
    struct Case {
        const char* name;
        glm::vec3 position;
        glm::vec3 size;
        float yaw;
    };
    // With half lengths of 1.75, two vehicles in line touch when their centres are 3.5 apart, so a
    // centre at 0.5 means an overlap of 3. Exact touching at 3.5 counts as overlapped too.
    const Case cases[] = {
        {"the caster's own box", {0, 0.5f, 0}, kVehicleSize, 0},
        {"fully inside, much smaller", {0, 0.5f, 0.2f}, {0.2f, 0.2f, 0.2f}, 0},
        {"deep: 3 units into the front", {0, 0.5f, 1.75f + 1.75f - 3.0f}, kVehicleSize, 0},
        {"shallow: a hair into the front", {0, 0.5f, 3.5f - 0.001f}, kVehicleSize, 0},
        {"touching the front face", {0, 0.5f, 3.5f}, kVehicleSize, 0},
        {"rotated across the nose", {0, 0.5f, 2.0f}, kVehicleSize, 90},
        {"big box swallowing the caster", {0, 0.5f, 0}, {10, 10, 10}, 30},
    };
    // Stays in place for every case. Its near face is at 8.25 and the caster's front at 1.75,
    // which leaves the expected 6.5.
    BoxCollider* far = AddBox("far", {0, 0.5f, 10.0f}, kVehicleSize);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        BoxCollider* overlapped = AddBox(c.name, c.position, c.size, c.yaw);
        RaycastHit hit;
        ASSERT_TRUE(Physics::BoxCast({0, 0.5f, 0}, kVehicleHalf, {0, 0, 1}, hit, Yaw(0), 15.0f, busMask));
        EXPECT_EQ(hit.collider, far);
        EXPECT_NEAR(hit.distance, 10.0f - 3.5f, kExact);
        // Left behind, this box would still be there in the next case, which is meant to test one
        // overlap alone.
        engine::GameObject::Destroy(&overlapped->gameObject());
    }
}

TEST_F(BoxCastTest, ReportsTheExactDistancePointAndNormal) {
    struct Case {
        const char* name;
        float casterYaw;
        glm::vec3 casterCenter;
        glm::vec3 direction;
        glm::vec3 targetPosition;
        glm::vec3 targetSize;
        float targetYaw;
        float maxDistance;
        // When false, the distance, normal and point that follow are not compared and are left
        // zero.
        bool hits;
        float distance;
        glm::vec3 normal;
        glm::vec3 point;
    };
    const glm::vec3 c0{0, 0.5f, 0};
    const float root2 = std::sqrt(2.0f);
    const glm::vec3 diagonal = Heading(45);
    // For a target centred at 6.5, the near face is at 4.75 and the travel is 4.75 - 1.75 = 3. The
    // point is the middle of the area where the faces meet: with the target offset by 1.2, the
    // widths share 0.4 to 0.8, giving x = 0.6. A 2 by 2 square turned 45 degrees reaches sqrt(2)
    // from its centre, so its corner is met first. At 1.6 to the side the boxes only touch, which
    // is no hit.
    const Case cases[] = {
        {"3 units ahead", 0, c0, {0, 0, 1}, {0, 0.5f, 6.5f}, kVehicleSize, 0, 15, true, 3.0f, {0, 0, -1}, {0, 0.5f, 4.75f}},
        {"direction not normalised", 0, c0, {0, 0, 7}, {0, 0.5f, 6.5f}, kVehicleSize, 0, 15, true, 3.0f, {0, 0, -1}, {0, 0.5f, 4.75f}},
        {"heading +x", 90, c0, {1, 0, 0}, {6.5f, 0.5f, 0}, kVehicleSize, 90, 15, true, 3.0f, {-1, 0, 0}, {4.75f, 0.5f, 0}},
        {"heading 45 degrees", 45, c0, diagonal, c0 + diagonal * 6.5f, kVehicleSize, 45, 15, true, 3.0f, -diagonal,
         c0 + diagonal * 4.75f},
        {"backwards", 0, c0, {0, 0, -1}, {0, 0.5f, -6.5f}, kVehicleSize, 0, 15, true, 3.0f, {0, 0, 1}, {0, 0.5f, -4.75f}},
        {"offset target: contact where the faces overlap", 0, c0, {0, 0, 1}, {1.2f, 0.5f, 6.5f}, kVehicleSize, 0, 15,
         true, 3.0f, {0, 0, -1}, {0.6f, 0.5f, 4.75f}},
        {"corner first: square turned 45 degrees", 0, c0, {0, 0, 1}, {0, 0.5f, 6.0f}, {2, 1, 2}, 45, 15, true,
         6.0f - root2 - 1.75f, {0, 0, -1}, {0, 0.5f, 6.0f - root2}},
        {"14 ahead within 15", 0, c0, {0, 0, 1}, {0, 0.5f, 14.0f + 3.5f}, kVehicleSize, 0, 15, true, 14.0f, {0, 0, -1},
         {0, 0.5f, 15.75f}},
        {"16 ahead beyond 15", 0, c0, {0, 0, 1}, {0, 0.5f, 16.0f + 3.5f}, kVehicleSize, 0, 15, false, 0, {}, {}},
        {"behind the caster", 0, c0, {0, 0, 1}, {0, 0.5f, -6.5f}, kVehicleSize, 0, 15, false, 0, {}, {}},
        {"above the caster's height", 0, c0, {0, 0, 1}, {0, 2.6f, 6.5f}, kVehicleSize, 0, 15, false, 0, {}, {}},
        {"beside the path, touching its side", 0, c0, {0, 0, 1}, {1.6f, 0.5f, 0.0f}, kVehicleSize, 0, 15, false, 0, {},
         {}},
        {"beside the path with a gap", 0, c0, {0, 0, 1}, {1.7f, 0.5f, 6.5f}, kVehicleSize, 0, 15, false, 0, {}, {}},
        {"falling onto a box below", 0, {0, 5.0f, 0}, {0, -1, 0}, {0, 0.5f, 0}, kVehicleSize, 0, 15, true, 3.5f,
         {0, 1, 0}, {0, 1.0f, 0}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        BoxCollider* target = AddBox("target", c.targetPosition, c.targetSize, c.targetYaw);
        RaycastHit hit;
        bool hits = Physics::BoxCast(c.casterCenter, kVehicleHalf, c.direction, hit, Yaw(c.casterYaw), c.maxDistance,
                                     busMask);
        ASSERT_EQ(hits, c.hits);
        if (c.hits) {
            EXPECT_EQ(hit.collider, target);
            EXPECT_NEAR(hit.distance, c.distance, kExact);
            // The length of the difference checks all three components against one tolerance.
            EXPECT_NEAR(glm::distance(hit.normal, c.normal), 0.0f, kExact);
            EXPECT_NEAR(glm::distance(hit.point, c.point), 0.0f, kExact);
        }
        engine::GameObject::Destroy(&target->gameObject());
    }
}

TEST_F(BoxCastTest, MeetsTheNearestOfSeveral) {
    AddBox("far", {0, 0.5f, 12.0f}, kVehicleSize);
    // Added between the other two, so picking the first or the last box added would fail. It is
    // met after about 3.3 units, against 5.5 for "middle" and 8.5 for "far".
    BoxCollider* nearest = AddBox("nearest", {0.5f, 0.5f, 7.0f}, kVehicleSize, 20);
    AddBox("middle", {-0.5f, 0.5f, 9.0f}, kVehicleSize);
    RaycastHit hit;
    ASSERT_TRUE(Physics::BoxCast({0, 0.5f, 0}, kVehicleHalf, {0, 0, 1}, hit, Yaw(0), 15.0f, busMask));
    EXPECT_EQ(hit.collider, nearest);
}

// The path is searched a stretch at a time. A long diagonal bar whose bounds
// reach far into the first stretch, though the box only meets it in the
// second, must lose to a nearer box that only the second stretch takes in.
TEST_F(BoxCastTest, MeetsTheNearestAcrossStretchesOfThePath) {
    // The bar's near face is the line x + z = 8 - 0.1 * sqrt(2); the caster's
    // front-right corner (0.8, 1.75 + d) reaches it at d = 5.45 - 0.1 * sqrt(2).
    BoxCollider* bar = AddBox("diagonal bar", {0, 0.5f, 8.0f}, {0.2f, 1.0f, 8.0f * std::sqrt(2.0f)}, -45);
    RaycastHit hit;
    ASSERT_TRUE(Physics::BoxCast({0, 0.5f, 0}, kVehicleHalf, {0, 0, 1}, hit, Yaw(0), 15.0f, busMask));
    ASSERT_EQ(hit.collider, bar);
    EXPECT_NEAR(hit.distance, 5.45f - 0.1f * std::sqrt(2.0f), kExact);

    // Its near face is at 6.45 - 0.5 = 5.95, so it is met after 4.2 units, before the bar at about
    // 5.31. The bar stays in place, and hit still holds it from the first sweep, so the second
    // sweep must overwrite the result.
    BoxCollider* nearer = AddBox("block", {-0.5f, 0.5f, 6.45f}, {0.6f, 1.0f, 1.0f});
    ASSERT_TRUE(Physics::BoxCast({0, 0.5f, 0}, kVehicleHalf, {0, 0, 1}, hit, Yaw(0), 15.0f, busMask));
    EXPECT_EQ(hit.collider, nearer);
    EXPECT_NEAR(hit.distance, 5.95f - 1.75f, kExact);
}

TEST_F(BoxCastTest, RejectsDegenerateQueries) {
    // A valid sweep meets this box after 3 units, so a false result below can come only from the
    // bad argument: a direction without length, a negative reach or a reach that is not a number.
    AddBox("ahead", {0, 0.5f, 6.5f}, kVehicleSize);
    RaycastHit hit;
    EXPECT_FALSE(Physics::BoxCast({0, 0.5f, 0}, kVehicleHalf, {0, 0, 0}, hit, Yaw(0), 15.0f, busMask));
    EXPECT_FALSE(Physics::BoxCast({0, 0.5f, 0}, kVehicleHalf, {0, 0, 1}, hit, Yaw(0), -1.0f, busMask));
    EXPECT_FALSE(Physics::BoxCast({0, 0.5f, 0}, kVehicleHalf, {0, 0, 1}, hit, Yaw(0), std::nanf(""), busMask));
    // The control: an infinite reach is valid and must still find the box.
    EXPECT_TRUE(Physics::BoxCast({0, 0.5f, 0}, kVehicleHalf, {0, 0, 1}, hit, Yaw(0), Physics::Infinity, busMask));
}

// Everything that changes where a box is must be seen by the very next query,
// without waiting for a frame.
TEST_F(BoxCastTest, SeesBoxesWhereTheyAreNow) {
    struct Scene {
        BoxCollider& box;
        engine::GameObject& holder;  // the box's parent, at (0, 0, 6.5)
        engine::GameObject& other;   // another root, at (-10, 0, 6.5)
    };
    struct Case {
        const char* name;
        std::function<void(Scene&)> move;
        float distance;
    };
    // The box starts at local (10, 0.5, 0) under the holder. Turning the holder by -90 swings it
    // to z = 16.5 with its side, 0.8 deep, facing the caster. Squeezing by 0.05 brings its centre
    // to x = 0.5. A width of 25 reaches from x = 10 back to -2.5. Under the other root, the kept
    // local offset of 10 cancels that root's -10.
    const Case cases[] = {
        {"object moved", [](Scene& s) { s.box.transform().SetPosition({0, 0.5f, 6.5f}); }, 3.0f},
        {"local position set", [](Scene& s) { s.box.transform().SetLocalPosition({0, 0.5f, 2.0f}); }, 5.0f},
        {"parent moved", [](Scene& s) { s.holder.transform().SetPosition({-10, 0, 6.5f}); }, 3.0f},
        {"parent turned a quarter", [](Scene& s) { s.holder.transform().SetRotation(Yaw(-90)); },
         16.5f - 0.8f - 1.75f},
        {"parent squeezed toward the path",
         [](Scene& s) { s.holder.transform().SetLocalScale({0.05f, 1, 1}); }, 3.0f},
        {"collider centre moved", [](Scene& s) { s.box.SetCenter({-10, 0, 0}); }, 3.0f},
        {"collider size grown", [](Scene& s) { s.box.SetSize({25, 1, 3.5f}); }, 3.0f},
        {"reparented without keeping the world pose",
         [](Scene& s) { s.box.gameObject().SetParent(&s.other, false); }, 3.0f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        engine::GameObject* holder = engine::GameObject::Create("holder");
        holder->transform().SetPosition({0, 0, 6.5f});
        engine::GameObject* other = engine::GameObject::Create("other");
        other->transform().SetPosition({-10, 0, 6.5f});
        // 10 units to the right of the path.
        BoxCollider* box = AddBox("box", {10, 0.5f, 6.5f}, kVehicleSize, 0, -1, holder);
        RaycastHit hit;
        // The miss comes first so that the later hit can be due only to the move, and so that a
        // query has already seen the box in its old place.
        ASSERT_FALSE(Physics::BoxCast({0, 0.5f, 0}, kVehicleHalf, {0, 0, 1}, hit, Yaw(0), 15.0f, busMask));
        Scene parts{*box, *holder, *other};
        c.move(parts);
        ASSERT_TRUE(Physics::BoxCast({0, 0.5f, 0}, kVehicleHalf, {0, 0, 1}, hit, Yaw(0), 15.0f, busMask));
        EXPECT_EQ(hit.collider, box);
        EXPECT_NEAR(hit.distance, c.distance, kExact);
        // And out of the way again.
        box->transform().SetPosition({30, 0.5f, 6.5f});
        // Checks the opposite mistake: a box that has left the path must not be met where it used
        // to be.
        EXPECT_FALSE(Physics::BoxCast({0, 0.5f, 0}, kVehicleHalf, {0, 0, 1}, hit, Yaw(0), 15.0f, busMask));
        // The box goes with whichever parent it has by now: the holder, or the other root after
        // the reparenting case.
        engine::GameObject::Destroy(holder);
        engine::GameObject::Destroy(other);
    }
}

// The tap path: one behaviour moves a vehicle in its Update, a later one
// sweeps in the same frame.
TEST_F(BoxCastTest, SeesAMoveMadeEarlierInTheSameFrame) {
    struct Mover : engine::Component {
        void Update() override { transform().SetPosition({0, 0.5f, 6.5f}); }
    };
    struct Sweeper : engine::Component {
        int mask = 0;
        bool hit = false;
        float distance = 0;
        // Keeps the outcome in fields for the test to read once the frame is over. The distance is
        // copied even on a miss, so it means something only when hit is true.
        void Update() override {
            RaycastHit h;
            hit = Physics::BoxCast({0, 0.5f, 0}, kVehicleHalf, {0, 0, 1}, h, Yaw(0), 15.0f, mask);
            distance = h.distance;
        }
    };
    BoxCollider* box = AddBox("vehicle", {20, 0.5f, 6.5f}, kVehicleSize);
    // Added before the sweeper, so its Update runs first. In the opposite order the sweep would
    // look while the box is still at x = 20, far off the path, and miss.
    box->gameObject().AddComponent<Mover>();
    auto* sweeper = engine::GameObject::Create("input")->AddComponent<Sweeper>();
    sweeper->mask = busMask;
    // One step runs both updates, with no frame boundary between the move and the sweep.
    scene.Step(scene.fixedStep());
    EXPECT_TRUE(sweeper->hit);
    EXPECT_NEAR(sweeper->distance, 3.0f, kExact);
}

}  // namespace
}  // namespace physics_test::box_cast_test
