/*
 * Pins down the rotation conventions and the parent-child arithmetic of transforms. The first half
 * feeds angles and directions to the rot helpers and checks where the basis vectors end up, mostly
 * through parameterised cases. The second half builds a three-level chain with an offset, a turn
 * and a scale, then checks world values after reading, setting, reparenting and moving. Results
 * are compared within a tolerance, because they pass through float quaternions.
 */
#include <string>

#include <gtest/gtest.h>

#include "engine/GameObject.h"
#include "engine/Scene.h"
#include "engine/Transform.h"

namespace transform_test {
namespace {

using engine::GameObject;
namespace rot = engine::rot;

constexpr float kEps = 1e-4f;

void ExpectNear(const glm::vec3& actual, const glm::vec3& expected, float eps = kEps) {
    EXPECT_NEAR(actual.x, expected.x, eps);
    EXPECT_NEAR(actual.y, expected.y, eps);
    EXPECT_NEAR(actual.z, expected.z, eps);
}

struct EulerCase {
    const char* name;
    glm::vec3 degrees;
    bool canonical;  // ToEuler gives the same three angles back
};

// Cases print by name in test lists and failure messages, not as bytes.
void PrintTo(const EulerCase& c, std::ostream* os) { *os << c.name; }

class EulerRoundTrip : public ::testing::TestWithParam<EulerCase> {};

// Different angle triples can name one rotation, so the angles are turned back into a quaternion
// and the angle between the two is compared. The triple itself is checked just for the canonical
// cases; its range, 0 up to but not including 360, holds for all.
TEST_P(EulerRoundTrip, AnglesComeBackAsTheSameRotation) {
    const EulerCase& c = GetParam();
    glm::quat q = rot::Euler(c.degrees);
    glm::vec3 back = rot::ToEuler(q);
    EXPECT_LT(rot::Angle(rot::Euler(back), q), 0.01f);
    for (int i = 0; i < 3; ++i) {
        EXPECT_GE(back[i], 0.0f);
        EXPECT_LT(back[i], 360.0f);
    }
    if (c.canonical) ExpectNear(back, c.degrees, 1e-2f);
}

// The last three cannot return their own angles. The negative triple equals 330, 270, 350, and a
// pitch of 120 with yaw 10 equals pitch 60, yaw 190, roll 180. At pitch 90 yaw and roll turn about
// the same line, so just their difference counts: 90, 30, 40 is the same rotation as 90, 350, 0.
const EulerCase kEulerCases[] = {
    {"Identity", {0, 0, 0}, true},
    {"AllThreeAxes", {10, 20, 30}, true},
    {"PitchUp", {300, 45, 0}, true},
    {"LargeYawAndRoll", {5, 270, 359}, true},
    {"NegativeAnglesWrap", {-30, -90, -10}, false},
    {"PitchPastVertical", {120, 10, 0}, false},
    {"GimbalLock", {90, 30, 40}, false},
};

INSTANTIATE_TEST_SUITE_P(Transform, EulerRoundTrip, ::testing::ValuesIn(kEulerCases),
                         [](const auto& paramInfo) { return std::string(paramInfo.param.name); });

TEST(Transform, EulerAxesFollowTheGameConventions) {
    ExpectNear(rot::Euler(0, 90, 0) * glm::vec3(0, 0, 1), {1, 0, 0});   // yaw turns +z toward +x
    ExpectNear(rot::Euler(90, 0, 0) * glm::vec3(0, 0, 1), {0, -1, 0});  // pitch tips the nose down
    ExpectNear(rot::Euler(0, 0, 90) * glm::vec3(1, 0, 0), {0, 1, 0});   // roll lifts the right side
    // z, then x, then y: the pitch is applied before the yaw.
    ExpectNear(rot::Euler(90, 90, 0) * glm::vec3(0, 1, 0), {1, 0, 0});
    // Here the pitch sends +z to -y and the yaw about y leaves it there. In the other order the
    // yaw would send it to +x, which the pitch about x cannot move.
    ExpectNear(rot::Euler(90, 90, 0) * glm::vec3(0, 0, 1), {0, -1, 0});
}

struct LookCase {
    const char* name;
    glm::vec3 forward;
    bool keepsUpright;
};

// Cases print by name in test lists and failure messages, not as bytes.
void PrintTo(const LookCase& c, std::ostream* os) { *os << c.name; }

class LookRotation : public ::testing::TestWithParam<LookCase> {};

TEST_P(LookRotation, FacesTheDirection) {
    const LookCase& c = GetParam();
    glm::quat q = rot::LookRotation(c.forward);
    EXPECT_NEAR(glm::length(q), 1.0f, kEps);
    ExpectNear(q * glm::vec3(0, 0, 1), glm::normalize(c.forward));
    if (c.keepsUpright) ExpectNear(q * glm::vec3(0, 1, 0), {0, 1, 0});
}

// A level direction leaves the object's up on world up, whatever the vector's length. Downward and
// StraightUp run parallel to world up, which then cannot settle the roll, so those cases check
// just the forward axis and the unit length.
const LookCase kLookCases[] = {
    {"AlongX", {1, 0, 0}, true},
    {"Backward", {0, 0, -1}, true},
    {"DiagonalUnnormalised", {3, 0, 3}, true},
    {"Downward", {0, -2, 0}, false},
    {"StraightUp", {0, 1, 0}, false},
    {"Tilted", {1, 1, 0}, false},
};

INSTANTIATE_TEST_SUITE_P(Transform, LookRotation, ::testing::ValuesIn(kLookCases),
                         [](const auto& paramInfo) { return std::string(paramInfo.param.name); });

TEST(Transform, LookRotationOfZeroIsIdentityAndYawMatchesEuler) {
    EXPECT_LT(rot::Angle(rot::LookRotation({0, 0, 0}), glm::quat(1, 0, 0, 0)), 0.01f);
    EXPECT_NEAR(rot::ToEuler(rot::LookRotation({1, 0, 1})).y, 45.0f, 1e-3f);
    // A quarter turn to the left reads as 270, not -90, in keeping with the range ToEuler returns.
    EXPECT_NEAR(rot::ToEuler(rot::LookRotation({-1, 0, 0})).y, 270.0f, 1e-3f);
}

// Members are initialised in declaration order, so the scene exists before the first Create and
// each object before the one that takes it as parent. Keep that order when adding to the chain.
class TransformChain : public ::testing::Test {
protected:
    engine::Scene scene;
    GameObject* parent = GameObject::Create("parent");
    GameObject* child = GameObject::Create("child", parent);
    GameObject* grandchild = GameObject::Create("grandchild", child);

    void SetUp() override {
        parent->transform().SetLocalPosition({1, 0, 0});
        parent->transform().SetLocalEulerAngles({0, 90, 0});
        parent->transform().SetLocalScale({2, 2, 2});
        child->transform().SetLocalPosition({0, 0, 1});
        grandchild->transform().SetLocalPosition({0, 1, 0});
        grandchild->transform().SetLocalEulerAngles({0, 90, 0});
    }
};

TEST_F(TransformChain, WorldPlacementComposesDownTheChain) {
    // The child's offset (0, 0, 1) is doubled by the parent's scale, turned to (2, 0, 0) by its
    // yaw, then moved by (1, 0, 0). The grandchild adds (0, 1, 0) doubled, which the yaw leaves
    // alone; its own yaw of 90 makes 180 in all.
    ExpectNear(child->transform().position(), {3, 0, 0});
    ExpectNear(grandchild->transform().position(), {3, 2, 0});
    ExpectNear(grandchild->transform().forward(), {0, 0, -1});
    EXPECT_NEAR(grandchild->transform().eulerAngles().y, 180.0f, 1e-3f);
    ExpectNear(grandchild->transform().lossyScale(), {2, 2, 2});
}

TEST_F(TransformChain, SettingWorldValuesUnderAParentRoundTrips) {
    engine::Transform& t = grandchild->transform();
    t.SetPosition({-4, 5, 6});
    ExpectNear(t.position(), {-4, 5, 6});
    t.SetRotation(rot::Euler(0, 30, 0));
    EXPECT_LT(rot::Angle(t.rotation(), rot::Euler(0, 30, 0)), 0.01f);
    glm::vec3 p{0.5f, -2, 7};
    ExpectNear(t.InverseTransformPoint(t.TransformPoint(p)), p);
    // The w of 1 makes the matrix apply its translation, so both routes must give the same point.
    ExpectNear(t.TransformPoint(p), glm::vec3(t.localToWorldMatrix() * glm::vec4(p, 1)));
}

TEST_F(TransformChain, ReparentingKeepsTheWorldPoseOnlyWhenAsked) {
    child->SetParent(nullptr, /*worldPositionStays=*/true);
    ExpectNear(child->transform().position(), {3, 0, 0});
    ExpectNear(child->transform().forward(), {1, 0, 0});
    ExpectNear(child->transform().lossyScale(), {2, 2, 2});

    child->SetParent(parent, /*worldPositionStays=*/false);
    // Detaching had turned the world pose into local values, and this attachment keeps them. The
    // local (3, 0, 0) is doubled to (6, 0, 0) and the parent's yaw takes +x to -z, which gives (0,
    // 0, -6) before the parent's own offset.
    ExpectNear(child->transform().localPosition(), {3, 0, 0});
    ExpectNear(child->transform().position(), glm::vec3(1, 0, 0) + glm::vec3(0, 0, -6));
}

TEST_F(TransformChain, ParentMovesCarryTheChildren) {
    parent->transform().SetPosition({0, 0, 0});
    parent->transform().SetRotation(glm::quat(1, 0, 0, 0));
    // The parent's scale of 2 is still in force: the child lies at (0, 0, 2) and the grandchild 2
    // above it.
    ExpectNear(grandchild->transform().position(), {0, 2, 2});
}

TEST(Transform, RotateTurnsAboutTheObjectsOwnAxes) {
    engine::Scene scene;
    engine::Transform& t = GameObject::Create("o")->transform();
    t.SetEulerAngles({0, 90, 0});
    t.Rotate({0, 0, 90});
    // A roll about the object's own z leaves its forward on +x. About world z it would have lifted
    // forward to +y.
    ExpectNear(t.forward(), {1, 0, 0});
    ExpectNear(t.up(), {0, 0, 1});
}

TEST(Transform, LookAtFacesTheTargetAndIgnoresItsOwnPosition) {
    engine::Scene scene;
    engine::Transform& t = GameObject::Create("o")->transform();
    t.SetPosition({1, 0, 1});
    t.LookAt({1, 0, -5});
    ExpectNear(t.forward(), {0, 0, -1});
    glm::quat before = t.rotation();
    // Looking at its own position gives a zero direction, so the rotation it already has must
    // stay.
    t.LookAt({1, 0, 1});
    EXPECT_LT(rot::Angle(t.rotation(), before), 0.01f);
}

}  // namespace
}  // namespace transform_test
