/*
 * Checks helpers that game code shares: cached waits, a seeded shuffle, heading codes turned into
 * rotations, turning by frame time, and lookups of the camera and event system. The shuffle draws
 * from a generator kept between calls, so tests that depend on its results seed it first. The
 * turning and lookup tests step a scene, which sets the frame time or lets a new pointer position
 * take effect. Rotations are compared by the vectors or angles they give, because q and -q are the
 * same rotation.
 */
#include <algorithm>
#include <array>
#include <map>
#include <numeric>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/Camera.h"
#include "engine/Component.h"
#include "engine/GameObject.h"
#include "engine/Input.h"
#include "engine/Scene.h"
#include "engine/Transform.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "game/HelperScript.h"

namespace helper_script_test {
namespace {

using engine::GameObject;
using GameDevelopmentKit::Scripts::HelperScript;

// Compares each axis with a tolerance, since rotated vectors carry rounding errors.
void ExpectNear(const glm::vec3& actual, const glm::vec3& expected, float eps = 1e-4f) {
    EXPECT_NEAR(actual.x, expected.x, eps);
    EXPECT_NEAR(actual.y, expected.y, eps);
    EXPECT_NEAR(actual.z, expected.z, eps);
}

// --- cached waits ------------------------------------------------------------

TEST(HelperScriptWait, SameDurationGivesTheSameObject) {
    const engine::WaitForSeconds& first = HelperScript::WaitForSeconds(2.5f);
    // Far more durations than the game uses, so the cache grows well past
    // any room it keeps: every reference handed out must stay put.
    std::vector<const engine::WaitForSeconds*> handed;
    for (int i = 0; i < 200; ++i) handed.push_back(&HelperScript::WaitForSeconds(0.01f * static_cast<float>(i + 1)));
    EXPECT_EQ(&HelperScript::WaitForSeconds(2.5f), &first);
    EXPECT_EQ(first.seconds, 2.5f);
    for (int i = 0; i < 200; ++i) {
        // Repeats the expression of the first loop exactly, so it yields the same float and finds
        // the cached entry. Another way of writing it could round to a neighbouring value.
        const float seconds = 0.01f * static_cast<float>(i + 1);
        EXPECT_EQ(&HelperScript::WaitForSeconds(seconds), handed[static_cast<std::size_t>(i)]) << seconds;
        EXPECT_EQ(handed[static_cast<std::size_t>(i)]->seconds, seconds);
    }
    EXPECT_NE(&HelperScript::WaitForSeconds(1.0f), &first);
}

// An empty component that gives the coroutine something to run on.
class Host : public engine::Component {};

engine::Routine WaitCached(float seconds, bool* done) {
    co_await HelperScript::WaitForSeconds(seconds);
    *done = true;
}

TEST(HelperScriptWait, CachedWaitFollowsGameTime) {
    // Declared before scene and so destroyed after it, because the coroutine keeps its address.
    bool done = false;
    engine::Scene scene;
    GameObject::Create("host")->AddComponent<Host>()->StartCoroutine(WaitCached(2.5f, &done));
    // 2.45 s is just short of the 2.5 s wait and the next 0.05 s completes it, which pins the end
    // of the wait to that last stretch of game time.
    scene.RunFor(2.45);
    EXPECT_FALSE(done);
    scene.RunFor(0.05);
    EXPECT_TRUE(done);
}

// --- shuffle -----------------------------------------------------------------

TEST(HelperScriptShuffle, KeepsTheElementsAndReplaysFromASeed) {
    std::vector<int> base(20);
    std::iota(base.begin(), base.end(), 0);
    // Seeds and then shuffles a fresh copy, so the result depends on the seed alone and not on
    // earlier draws.
    auto shuffled = [&](std::uint32_t seed) {
        HelperScript::Seed(seed);
        std::vector<int> v = base;
        HelperScript::Shuffle(v);
        return v;
    };
    std::vector<int> a = shuffled(7), again = shuffled(7), other = shuffled(8);
    EXPECT_EQ(a, again);
    EXPECT_NE(a, other);
    EXPECT_NE(a, base);
    // Sorting comes last because it destroys the order compared above. Getting 0 to 19 back shows
    // that no element was lost or doubled.
    std::sort(a.begin(), a.end());
    EXPECT_EQ(a, base);
}

TEST(HelperScriptShuffle, EveryOrderIsEquallyLikely) {
    // A biased swap (k over the whole list, or k < n-1) skews these counts far
    // beyond the tolerance.
    HelperScript::Seed(12345);
    std::map<std::array<int, 3>, int> counts;
    constexpr int kRuns = 60000;
    for (int i = 0; i < kRuns; ++i) {
        std::array<int, 3> v{0, 1, 2};
        HelperScript::Shuffle(v);
        ++counts[v];
    }
    // Three elements have 3! = 6 orders. The loop below visits only orders that occurred, so a
    // missing one has to be caught here.
    ASSERT_EQ(counts.size(), 6u);
    // Each order is expected 60000 / 6 = 10000 times, give or take 1000. The standard deviation is
    // about 91, so a fair shuffle stays well inside.
    for (const auto& [order, n] : counts) EXPECT_NEAR(n, kRuns / 6, kRuns / 60) << order[0] << order[1] << order[2];
}

TEST(HelperScriptShuffle, ShortListsAreLeftAlone) {
    std::vector<std::string> none, one{"only"};
    HelperScript::Shuffle(none);
    HelperScript::Shuffle(one);
    EXPECT_TRUE(none.empty());
    EXPECT_EQ(one, std::vector<std::string>{"only"});
}

// --- headings ----------------------------------------------------------------

struct HeadingCase {
    // Codes 0 to 7 go round in steps of 45 degrees from +z toward -x: 2 faces -x, 4 faces -z, 6
    // faces +x. Codes outside that range, such as -1 or 8, give the heading of 0.
    int code;
    glm::vec3 forward;
};

void PrintTo(const HeadingCase& c, std::ostream* os) { *os << "heading " << c.code; }

class HeadingToRotation : public ::testing::TestWithParam<HeadingCase> {};

TEST_P(HeadingToRotation, FacesTheHeadingOfItsCode) {
    glm::quat q = HelperScript::ConvertDirectionToQuaternion(GetParam().code);
    ExpectNear(q * glm::vec3(0, 0, 1), GetParam().forward);
    // The forward vector alone leaves roll open. Up staying at +y shows a pure turn about the
    // vertical axis.
    ExpectNear(q * glm::vec3(0, 1, 0), {0, 1, 0});
}

// Half the square root of 2: the size of x and z in a unit vector at 45 degrees.
constexpr float kDiag = 0.70710678f;
INSTANTIATE_TEST_SUITE_P(HelperScript, HeadingToRotation,
                         ::testing::Values(HeadingCase{0, {0, 0, 1}}, HeadingCase{1, {-kDiag, 0, kDiag}},
                                           HeadingCase{2, {-1, 0, 0}}, HeadingCase{3, {-kDiag, 0, -kDiag}},
                                           HeadingCase{4, {0, 0, -1}}, HeadingCase{5, {kDiag, 0, -kDiag}},
                                           HeadingCase{6, {1, 0, 0}}, HeadingCase{7, {kDiag, 0, kDiag}},
                                           HeadingCase{-1, {0, 0, 1}}, HeadingCase{8, {0, 0, 1}},
                                           HeadingCase{1000, {0, 0, 1}}),
                         [](const auto& paramInfo) {
                             // Test names can't contain a minus sign, so -1 becomes "Minus1".
                             int code = paramInfo.param.code;
                             return code < 0 ? "Minus" + std::to_string(-code) : "Code" + std::to_string(code);
                         });

// --- turning toward a target ---------------------------------------------------

class RotateTowards : public ::testing::Test {
protected:
    void SetUp() override {
        scene.Step(1.0 / 60);  // deltaTime is now 1/60
        // Placed off the origin so that a target mistaken for a direction gives a wrong yaw: {12,
        // 0, 3} less this position is {10, 0, 0}, which is yaw 90.
        mover.SetPosition({2, 0, 3});
    }
    float YawOf(const glm::quat& q) { return engine::rot::ToEuler(q).y; }

    engine::Scene scene;
    engine::Transform& mover = GameObject::Create("mover")->transform();
};

TEST_F(RotateTowards, TurnsTheFractionDeltaTimeTimesSpeed) {
    struct Case {
        float speed;
        float yaw;
    };
    // Speed 30 at 1/60 s gives the fraction 0.5, so half of the 90 degrees, 45. Speed 15 gives
    // 0.25 and 22.5. Speed 600 gives 10, which is held at 1, so the turn stops at the target
    // instead of overshooting.
    for (Case c : {Case{30.0f, 45.0f}, Case{15.0f, 22.5f}, Case{60.0f, 90.0f}, Case{600.0f, 90.0f}, Case{0.0f, 0.0f}}) {
        SCOPED_TRACE(c.speed);
        EXPECT_NEAR(YawOf(HelperScript::RotateTowardsTargetOverTime(mover, {12, 0, 3}, c.speed)), c.yaw, 1e-2f);
        EXPECT_NEAR(YawOf(HelperScript::RotateTowardsTargetOverTimeWithDirection(mover, {5, 0, 0}, c.speed)), c.yaw,
                    1e-2f);
    }
}

TEST_F(RotateTowards, TakesTheShortWayRound) {
    mover.SetEulerAngles({0, 170, 0});
    // This direction is yaw 225, 55 degrees on from 170. Half of that is 27.5, which gives 197.5.
    glm::quat q = HelperScript::RotateTowardsTargetOverTimeWithDirection(mover, {-kDiag, 0, -kDiag}, 30.0f);
    EXPECT_NEAR(YawOf(q), 197.5f, 1e-2f);  // halfway from 170 to 225 through 180, not back through 0
}

// Both calls end up with a direction of length zero, once from a target at the mover's own
// position and once passed in directly. Normalizing it would divide by zero, so the current
// rotation has to come back.
TEST_F(RotateTowards, NoTargetDirectionLeavesTheRotationAlone) {
    mover.SetEulerAngles({0, 33, 0});
    glm::quat before = mover.rotation();
    EXPECT_LT(engine::rot::Angle(HelperScript::RotateTowardsTargetOverTime(mover, mover.position(), 30.0f), before),
              1e-3f);
    EXPECT_LT(engine::rot::Angle(HelperScript::RotateTowardsTargetOverTimeWithDirection(mover, {0, 0, 0}, 30.0f),
                                 before),
              1e-3f);
}

// --- UI and camera lookups -------------------------------------------------------

class HelperScriptLookups : public ::testing::Test {
protected:
    // The size fixes the pixel coordinates used below: {540, 960} is the centre of 1080 by 1920.
    // Input is static state shared between tests, hence the reset here and again in TearDown.
    void SetUp() override {
        engine::Screen::Set(1080, 1920);
        engine::Input::Reset();
    }
    void TearDown() override { engine::Input::Reset(); }

    // The step gives the engine a frame to take up the new pointer position before IsOverUI is
    // asked.
    void PointAt(glm::vec2 screen) {
        engine::Input::PointerMoved(screen);
        scene.Step(1.0 / 60);
    }

    engine::Scene scene;
};

TEST_F(HelperScriptLookups, IsOverUIOnlyWhenARaycastTargetIsUnderThePointer) {
    EXPECT_FALSE(HelperScript::IsOverUI()) << "no event system";
    auto* events = GameObject::Create("EventSystem")->AddComponent<engine::EventSystem>();
    EXPECT_EQ(HelperScript::EventSystem(), events);

    GameObject* canvas = GameObject::Create("Canvas");
    canvas->AddComponent<engine::Canvas>();
    GameObject* panel = GameObject::Create("Panel", canvas);
    auto* image = panel->AddComponent<engine::Image>();
    auto* rt = panel->GetComponent<engine::RectTransform>();
    rt->SetAnchors({0, 0}, {0, 0});
    rt->SetSizeDelta({200, 200});
    // The panel is 200 units wide and high at the screen centre, so the later pointer position
    // {100, 100} lies well outside it.
    rt->SetAnchoredPosition({540, 960});

    PointAt({540, 960});
    EXPECT_TRUE(HelperScript::IsOverUI());
    PointAt({100, 100});
    EXPECT_FALSE(HelperScript::IsOverUI());
    // Only the flag changes before the pointer returns to the spot that hit, so the false that
    // follows comes from the flag and not from the position.
    image->SetRaycastTarget(false);
    PointAt({540, 960});
    EXPECT_FALSE(HelperScript::IsOverUI());
}

// Asks before the object exists, while it exists and after it is destroyed. A result remembered
// from an earlier call would be wrong at the next stage, first as a stale null and then as a
// dangling pointer.
TEST_F(HelperScriptLookups, LookupsFollowTheSceneInsteadOfDangling) {
    EXPECT_EQ(HelperScript::Camera(), nullptr);
    GameObject* cameraObject = GameObject::Create("Main Camera");
    cameraObject->SetTag(engine::Camera::kMainCameraTag);
    auto* camera = cameraObject->AddComponent<engine::Camera>();
    EXPECT_EQ(HelperScript::Camera(), camera);
    GameObject::Destroy(cameraObject);
    EXPECT_EQ(HelperScript::Camera(), nullptr);

    GameObject* eventsObject = GameObject::Create("EventSystem");
    eventsObject->AddComponent<engine::EventSystem>();
    GameObject::Destroy(eventsObject);
    EXPECT_EQ(HelperScript::EventSystem(), nullptr);
    // A destroyed event system counts the same as none at all: the answer is false, with no access
    // to the old object.
    EXPECT_FALSE(HelperScript::IsOverUI());
}

}  // namespace
}  // namespace helper_script_test
