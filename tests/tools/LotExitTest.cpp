#include <gtest/gtest.h>

#include "tools/LotExit.h"

namespace lot_exit_test {
namespace {

TEST(LotExit, RouteLengthRunsFromThePositionAlongEveryLeg) {
    auto exit = LotExit::Find({0, 0}, {1, 0});
    ASSERT_TRUE(exit);
    EXPECT_EQ(exit->edge, LotExit::Edge::Right);
    EXPECT_NEAR(exit->RouteLength({0, 0}), 9.0f + 7.1f, 1e-4f);
    // Down and out by the bottom edge, along it to the left corner, up the left side.
    exit = LotExit::Find({0, 0}, {0, -1});
    ASSERT_TRUE(exit);
    EXPECT_NEAR(exit->RouteLength({0, 0}), 13.5f + 9.0f + (7.1f + 13.5f), 1e-4f);
}

}  // namespace
}  // namespace lot_exit_test
