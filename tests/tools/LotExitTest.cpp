#include <vector>

#include <gtest/gtest.h>

#include "tools/LotExit.h"

namespace {

struct ExitCase {
    const char* name;
    glm::vec2 position, forward;
    std::vector<glm::vec2> route;
};

class LotExitRoutes : public ::testing::TestWithParam<ExitCase> {};

TEST_P(LotExitRoutes, FollowTheBorderToTheTopEdge) {
    const ExitCase& c = GetParam();
    auto exit = LotExit::Find(c.position, glm::normalize(c.forward));
    ASSERT_TRUE(exit);
    ASSERT_EQ(exit->route.size(), c.route.size());
    for (std::size_t i = 0; i < c.route.size(); ++i) {
        EXPECT_NEAR(exit->route[i].x, c.route[i].x, 0.01f) << "point " << i;
        EXPECT_NEAR(exit->route[i].y, c.route[i].y, 0.01f) << "point " << i;
    }
}

INSTANTIATE_TEST_SUITE_P(
    Headings, LotExitRoutes,
    ::testing::Values(ExitCase{"Up", {0, 0}, {0, 1}, {{0, 7.1f}}},
                      ExitCase{"Right", {0, 0}, {1, 0}, {{9, 0}, {9, 7.1f}}},
                      // A forward x of exactly 0 counts as left.
                      ExitCase{"StraightDown", {0, 0}, {0, -1}, {{0, -13.5f}, {-9, -13.5f}, {-9, 7.1f}}},
                      ExitCase{"DownTurnedRight", {0, 0}, {0.1f, -0.995f}, {{1.36f, -13.5f}, {9, -13.5f}, {9, 7.1f}}},
                      // Crosses the right edge before the bottom one.
                      ExitCase{"DiagonalDownRight", {5, 0}, {1, -1}, {{9, -4}, {9, 7.1f}}},
                      ExitCase{"UpLeftMissingTop", {-8, 0}, {-1, 1}, {{-9, 1}, {-9, 7.1f}}}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(LotExit, RouteLengthRunsFromThePositionAlongEveryLeg) {
    auto exit = LotExit::Find({0, 0}, {1, 0});
    ASSERT_TRUE(exit);
    EXPECT_NEAR(exit->RouteLength({0, 0}), 9.0f + 7.1f, 1e-4f);
}

}  // namespace
