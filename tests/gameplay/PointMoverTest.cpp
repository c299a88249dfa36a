// The route walk shared by vehicles, passengers and the helicopter: a step
// lands exactly on the point when it reaches or passes it, a route is walked
// point by point and ends on its last, and an empty route changes nothing.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include <glm/glm.hpp>

#include "engine/GameObject.h"
#include "engine/Log.h"
#include "engine/Scene.h"
#include "gameplay/PointMover.h"

namespace point_mover_test {
namespace {

// Exercises PointMover at two levels: a table of single steps through the static StepToward, and
// whole routes driven by Begin, Step and Advance. The position lives in the transform of the
// fixture's object, while the PointMover keeps the points and the current index, so a test has to
// pass the same transform to each Step. Begin comes first, and Advance follows each landing to
// select the next target and to tell when the route is over.
struct StepCase {
    const char* name;
    glm::vec3 start;
    glm::vec3 target;
    float step;
    bool landed;
    glm::vec3 after;
};

class PointMoverTest : public ::testing::Test {
protected:
    engine::Scene scene;
    engine::GameObject* mover = engine::GameObject::Create("mover");
    // Bound to the object made on the line above, so mover has to stay declared before it.
    engine::Transform& t = mover->transform();
};

TEST_F(PointMoverTest, AStepLandsOnThePointOnlyWhenItReachesIt) {
    const StepCase cases[] = {
        {"ShortOfThePoint", {0, 0, 0}, {10, 0, 0}, 4, false, {4, 0, 0}},
        {"ExactlyOnIt", {0, 0, 0}, {0, 0, 3}, 3, true, {0, 0, 3}},
        {"PastItLandsOnIt", {1, 1, 1}, {1, 1, 2}, 5, true, {1, 1, 2}},
        {"AlreadyThereEvenWithNoStep", {2, 0, 2}, {2, 0, 2}, 0, true, {2, 0, 2}},
        {"NoStepStaysPut", {0, 0, 0}, {0, 5, 0}, 0, false, {0, 0, 0}},
        {"DiagonalKeepsTheDirection", {0, 0, 0}, {3, 0, 4}, 2.5f, false, {1.5f, 0, 2}},
    };
    for (const StepCase& c : cases) {
        SCOPED_TRACE(c.name);
        t.SetPosition(c.start);
        // In the diagonal case the point is 5 away and the step is 2.5, so the move covers half of
        // each axis: 1.5 and 2.
        EXPECT_EQ(PointMover::StepToward(t, c.target, c.step), c.landed);
        const glm::vec3 at = t.position();
        EXPECT_NEAR(at.x, c.after.x, 1e-5f);
        EXPECT_NEAR(at.y, c.after.y, 1e-5f);
        EXPECT_NEAR(at.z, c.after.z, 1e-5f);
    }
}

TEST_F(PointMoverTest, WalksTheRoutePointByPointAndEndsOnTheLast) {
    PointMover route;
    const std::vector<glm::vec3> points{{2, 0, 0}, {2, 0, 2}, {0, 0, 2}};
    t.SetPosition({0, 0, 0});
    ASSERT_TRUE(route.Begin(points));
    std::vector<glm::vec3> reached;
    bool done = false;
    // The bound of 100 keeps a route that never finishes from hanging the run. Each leg is 2 long,
    // so steps of 0.75 land on the third one, and the three legs take nine frames.
    for (int frame = 0; frame < 100 && !done; ++frame) {
        if (!route.Step(t, 0.75f)) continue;
        reached.push_back(t.position());
        done = route.Advance();
    }
    EXPECT_TRUE(done);
    // The vectors are compared without a tolerance, which works because a landing takes the
    // point's own coordinates.
    EXPECT_EQ(reached, points) << "each point is landed on exactly, in order";
    EXPECT_EQ(route.index(), 2);
    EXPECT_TRUE(route.Advance()) << "past the end it stays finished";
    EXPECT_EQ(route.target(), points.back());
}

TEST_F(PointMoverTest, AnEmptyRouteIsLoggedAndKeepsTheRouteBeingWalked) {
    std::vector<std::string> errors;
    // Declared after errors, which it captures by reference, so it disconnects before that vector
    // is gone.
    engine::ScopedConnection sink = engine::Log::Connect([&](engine::LogLevel level, std::string_view line) {
        if (level == engine::LogLevel::Error) errors.emplace_back(line);
    });
    PointMover route;
    const std::vector<glm::vec3> points{{1, 0, 0}, {5, 0, 0}};
    ASSERT_TRUE(route.Begin(points));
    EXPECT_FALSE(route.Advance());
    EXPECT_FALSE(route.Begin({}));
    EXPECT_EQ(errors.size(), 1u);
    EXPECT_EQ(route.index(), 1);
    EXPECT_EQ(route.target(), points[1]);
    EXPECT_EQ(route.points().size(), 2u);
    // A new route starts again from its first point.
    const std::vector<glm::vec3> next{{9, 9, 9}};
    ASSERT_TRUE(route.Begin(next));
    EXPECT_EQ(route.index(), 0);
    EXPECT_EQ(route.target(), next[0]);
}

}  // namespace
}  // namespace point_mover_test
