/*
 * Checks the table that turns heading codes into directions on the level layout, and the
 * conversion from level units to world positions.
 */
#include <cmath>

#include <gtest/gtest.h>

#include "level/Heading.h"
#include "level/LevelSpace.h"

namespace heading_test {
namespace {

// fx and fz are the expected direction on the ground; Forward returns z in the y of its two-part
// vector.
struct HeadingCase {
    int code;
    float fx, fz;
};

void PrintTo(const HeadingCase& c, std::ostream* os) { *os << "heading " << c.code; }

class HeadingCodes : public ::testing::TestWithParam<HeadingCase> {};

TEST_P(HeadingCodes, FaceTheirDirectionOnTheLayout) {
    const HeadingCase& c = GetParam();
    const glm::vec2 f = Heading::Forward(c.code);
    EXPECT_NEAR(f.x, c.fx, 1e-5f) << "code " << c.code;
    EXPECT_NEAR(f.y, c.fz, 1e-5f) << "code " << c.code;
}

// The square root of one half, which gives the diagonals a length of 1.
constexpr float kD = 0.70710678f;
// Codes go round in steps of 45 degrees from +z towards -x: 0 is up, 2 left, 4 down, 6 right.
INSTANTIATE_TEST_SUITE_P(Table, HeadingCodes,
                         ::testing::Values(HeadingCase{0, 0, 1}, HeadingCase{1, -kD, kD}, HeadingCase{2, -1, 0},
                                           HeadingCase{3, -kD, -kD}, HeadingCase{4, 0, -1}, HeadingCase{5, kD, -kD},
                                           HeadingCase{6, 1, 0}, HeadingCase{7, kD, kD},
                                           // Unknown codes face up rather than fail.
                                           HeadingCase{9, 0, 1}, HeadingCase{-1, 0, 1}, HeadingCase{8, 0, 1}));

// The scale is 0.8, so 5 becomes 4 and -10 becomes -8, with the height left at 0.
TEST(LevelSpace, ScalesLevelUnitsAndMapsTheFileYOntoWorldZ) {
    const glm::vec3 w = LevelSpace::ToWorld(5, -10);
    EXPECT_FLOAT_EQ(w.x, 4.0f);
    EXPECT_FLOAT_EQ(w.y, 0.0f);
    EXPECT_FLOAT_EQ(w.z, -8.0f);
}

}  // namespace
}  // namespace heading_test
