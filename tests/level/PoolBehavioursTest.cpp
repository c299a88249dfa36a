/*
 * Exercises two small components over simulated time: TimedObject, which deactivates its object
 * when its lifetime runs out, and Rotation, which spins its object about its own axes. Tests
 * advance the scene with RunFor and then look at the active flag or at where a local direction
 * points in the world.
 */
#include <optional>
#include <string>

#include <gtest/gtest.h>

#include "engine/GameObject.h"
#include "engine/Scene.h"
#include "engine/Time.h"
#include "engine/Transform.h"
#include "level/Rotation.h"
#include "level/TimedObject.h"

namespace pool_behaviours_test {
namespace {

using engine::GameObject;

class TimedObjectTest : public ::testing::Test {
protected:
    // The order of these members matters: the scene must exist before an object is created in it,
    // and the object before its component.
    engine::Scene scene;
    GameObject* fx = GameObject::Create("FxHit");
    TimedObject* timer = fx->AddComponent<TimedObject>();
};

TEST_F(TimedObjectTest, DeactivatesItsObjectAfterItsLifetime) {
    // The default lifetime is 5 seconds, so the object is still active at 4.9 and gone at 5.0.
    scene.RunFor(4.9);
    EXPECT_TRUE(fx->activeSelf());
    scene.RunFor(0.1);
    EXPECT_FALSE(fx->activeSelf());
}

TEST_F(TimedObjectTest, ReenablingRestartsTheFullLifetime) {
    scene.RunFor(2.0);
    // Disabling drops the countdown with its 2 seconds already spent, and enabling starts a full
    // one. A leftover countdown would fire at 5 seconds, inside the next run.
    fx->SetActive(false);
    fx->SetActive(true);
    scene.RunFor(4.9);  // 6.9 s after the first enable, 4.9 s after the second
    EXPECT_TRUE(fx->activeSelf());
    scene.RunFor(0.1);
    EXPECT_FALSE(fx->activeSelf());
}

TEST_F(TimedObjectTest, DisabledEarlyStaysQuietUntilEnabledAgain) {
    scene.RunFor(1.0);
    fx->SetActive(false);
    scene.RunFor(10.0);
    EXPECT_FALSE(fx->activeSelf());
    // The pending countdown is really stopped, not merely without effect when it ends.
    EXPECT_EQ(scene.routines().RunningCount(), 0u);

    // Set before the object is enabled, because the countdown begins at that point.
    timer->lifetime = 0.5f;
    fx->SetActive(true);
    scene.RunFor(0.5);
    EXPECT_FALSE(fx->activeSelf());
}

TEST_F(TimedObjectTest, DisablingTheComponentAloneCancelsTheDeactivation) {
    timer->SetEnabled(false);
    scene.RunFor(6.0);
    EXPECT_TRUE(fx->activeSelf());
}

// A spin rate, a running time and where one local direction should point afterwards. Following a
// direction avoids comparing Euler angles, which can describe one orientation in several ways.
struct SpinCase {
    const char* name;
    std::optional<glm::vec3> eulers;  // none: the component's default rate
    double seconds;
    glm::vec3 localAxis;     // a local direction to follow
    glm::vec3 expectedWorld;  // where it points after `seconds`
};

// Cases print by name in test lists and failure messages, not as bytes.
void PrintTo(const SpinCase& c, std::ostream* os) { *os << c.name; }

class RotationSpin : public ::testing::TestWithParam<SpinCase> {};

// The default cases correspond to 45 degrees a second about the object's own forward axis. After 2
// seconds that is 90 degrees, taking its right side from world -z to +y; after 4 seconds it points
// to +z, and after 8 it is back at -z.
TEST_P(RotationSpin, TurnsAtItsRateAboutItsOwnAxes) {
    const SpinCase& c = GetParam();
    engine::Scene scene;
    GameObject* spinner = GameObject::Create("Spinner");
    spinner->transform().SetEulerAngles({0, 90, 0});  // own axes differ from the world's
    auto* spin = spinner->AddComponent<Rotation>();
    if (c.eulers) spin->eulers = *c.eulers;
    scene.RunFor(c.seconds);
    glm::vec3 actual = spinner->transform().TransformDirection(c.localAxis);
    EXPECT_NEAR(actual.x, c.expectedWorld.x, 1e-3f);
    EXPECT_NEAR(actual.y, c.expectedWorld.y, 1e-3f);
    EXPECT_NEAR(actual.z, c.expectedWorld.z, 1e-3f);
}

// Facing +x after the initial yaw: own right is world -z, own up is world +y.
const SpinCase kSpinCases[] = {
    {"DefaultQuarterTurnIn2s", std::nullopt, 2.0, {1, 0, 0}, {0, 1, 0}},
    {"DefaultHalfTurnIn4s", std::nullopt, 4.0, {1, 0, 0}, {0, 0, 1}},
    {"DefaultFullCircleIn8s", std::nullopt, 8.0, {1, 0, 0}, {0, 0, -1}},
    {"DefaultKeepsFacingItsAxis", std::nullopt, 3.0, {0, 0, 1}, {1, 0, 0}},
    {"YawAboutOwnUp", glm::vec3(0, 90, 0), 1.0, {0, 0, 1}, {0, 0, -1}},
};

INSTANTIATE_TEST_SUITE_P(Rotation, RotationSpin, ::testing::ValuesIn(kSpinCases),
                         [](const auto& paramInfo) { return std::string(paramInfo.param.name); });

TEST(Rotation, FrozenTimeFreezesTheSpin) {
    engine::Scene scene;
    GameObject* spinner = GameObject::Create("Spinner");
    spinner->AddComponent<Rotation>();
    engine::Time::SetTimeScale(0);
    scene.RunFor(2.0);
    // At the default rate 2 seconds would have turned it by 90 degrees; with time scaled to 0 it
    // must still match the identity rotation.
    EXPECT_LT(engine::rot::Angle(spinner->transform().rotation(), glm::quat(1, 0, 0, 0)), 1e-3f);
}

}  // namespace
}  // namespace pool_behaviours_test
