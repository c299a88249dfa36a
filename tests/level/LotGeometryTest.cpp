/*
 * Runs the shared exit table against LotGeometry::FindExit and checks the border test Inside.
 * Points are on the ground plane, so a vec2's y holds world z.
 */
#include <string>

#include <glm/geometric.hpp>
#include <gtest/gtest.h>

#include "level/LotExitCases.h"
#include "level/LotGeometry.h"

namespace lot_geometry_test {
namespace {

class LotGeometryExits : public ::testing::TestWithParam<LotExitCase> {};

TEST_P(LotGeometryExits, FollowTheBorderToTheTopEdge) {
    const LotExitCase& c = GetParam();
    auto exit = LotGeometry::FindExit(c.position, glm::normalize(c.forward));
    ASSERT_TRUE(exit);
    // Sizes must match before the loop indexes both routes.
    ASSERT_EQ(exit->route().size(), c.route.size());
    for (std::size_t i = 0; i < c.route.size(); ++i) {
        // The tolerance covers rounding in the table: 13.5 * 0.1 / 0.995 is 1.35678, written there
        // as 1.3568.
        EXPECT_NEAR(exit->route()[i].x, c.route[i].x, 2e-3f) << "point " << i;
        EXPECT_NEAR(exit->route()[i].y, c.route[i].y, 2e-3f) << "point " << i;
    }
}

INSTANTIATE_TEST_SUITE_P(Headings, LotGeometryExits, ::testing::ValuesIn(LotExitCases()),
                         [](const auto& paramInfo) { return std::string(paramInfo.param.name); });

// From (20, 30) along (1, 1) the line meets z = 7.1 at x = -2.9, between the side edges at -9 and
// 9. That gives an exit although the point lies behind.
TEST(LotGeometry, AHeadingThatCrossesNoEdgeHasNoExit) {
    // Beyond the top-right corner: the line, not only the ray, must miss
    // every edge segment that the rule tests.
    EXPECT_FALSE(LotGeometry::FindExit({20, 30}, {0, 1}));
    EXPECT_FALSE(LotGeometry::FindExit({20, 30}, {1, 0}));
    // The rule tests lines: behind the vehicle counts too.
    EXPECT_TRUE(LotGeometry::FindExit({20, 30}, glm::normalize(glm::vec2{1, 1})));
}

TEST(LotGeometry, InsideIsStrictlyWithinTheBorder) {
    EXPECT_TRUE(LotGeometry::Inside({0, 0}));
    EXPECT_TRUE(LotGeometry::Inside({8.99f, -13.49f}));
    for (glm::vec2 onOrOut : {glm::vec2{9, 0}, glm::vec2{-9, 0}, glm::vec2{0, 7.1f}, glm::vec2{0, -13.5f},
                              glm::vec2{0, 8}, glm::vec2{-10, 0}})
        EXPECT_FALSE(LotGeometry::Inside(onOrOut)) << onOrOut.x << ", " << onOrOut.y;
}

}  // namespace
}  // namespace lot_geometry_test
