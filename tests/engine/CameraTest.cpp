/*
 * Checks that world points, screen points, picking rays and the renderer's matrices all describe
 * the same view, and which camera counts as the main one. Several tests walk one table of poses:
 * they make a camera for a pose, compare its mappings, and destroy it before the next. The screen
 * size is global and takes part in the projection, so it is set for each pose and put back after
 * every test.
 */
#include <cmath>
#include <functional>
#include <vector>

#include <gtest/gtest.h>

#include "engine/BoxCollider.h"
#include "engine/Camera.h"
#include "engine/GameObject.h"
#include "engine/Input.h"
#include "engine/LayerMask.h"
#include "engine/Physics.h"
#include "engine/Scene.h"

namespace camera_test {
namespace {

using engine::Camera;
using engine::GameObject;

struct CameraPose {
    const char* name;
    glm::vec3 position;
    glm::vec3 lookAt;  // the camera turns to face it
    float fieldOfView;
    int width, height;
};

// Field of view that fits the lot, as the game's camera fit computes it.
float FittedFieldOfView(int width, int height) {
    float aspect = static_cast<float>(width) / static_cast<float>(height);
    // Half the height seen at a distance of 91.221344, which is also the height of the game camera
    // poses below. On narrow screens it grows so that half the width stays 10: at 1080 x 1920 the
    // aspect is 0.5625, h is 17.78, and 17.78 * 0.5625 is 10.
    float h = aspect < 0.57f ? 10.0f / aspect : 19.298246f;
    // Doubles the half angle and turns radians into degrees: about 22.1 for 1080 x 1920 and 23.9
    // for 1536 x 2048.
    return 2.0f * std::atan2(h, 91.221344f) * 57.29578f;
}

// The game camera looks at a point 0.01 further along z than itself. A target exactly below would
// leave its turn about the view axis undefined.
const CameraPose kPoses[] = {
    {"game camera, phone", {0, 91.221344f, -3.2f}, {0, 0, -3.19f}, FittedFieldOfView(1080, 1920), 1080, 1920},
    {"game camera, tablet", {0, 91.221344f, -3.2f}, {0, 0, -3.19f}, FittedFieldOfView(1536, 2048), 1536, 2048},
    {"tilted over the lot", {0, 60, -60}, {0, 0, -3}, 30, 1080, 1920},
    {"low and turned", {-20, 8, -20}, {5, 0, 0}, 70, 1920, 1080},
};

class CameraTest : public ::testing::Test {
protected:
    void TearDown() override { engine::Screen::Set(1080, 1920); }

    // Sets the screen to the pose's size as well as making the camera, so a later call changes the
    // view of cameras made earlier. The caller destroys the camera's object when done with it.
    Camera* MakeCamera(const CameraPose& pose, const char* tag = Camera::kMainCameraTag) {
        engine::Screen::Set(pose.width, pose.height);
        GameObject* object = GameObject::Create(pose.name);
        object->SetTag(tag);
        object->transform().SetPosition(pose.position);
        object->transform().LookAt(pose.lookAt);
        auto* camera = object->AddComponent<Camera>();
        camera->fieldOfView = pose.fieldOfView;
        return camera;
    }

    engine::Scene scene;
};

TEST_F(CameraTest, ProjectsWithXRightYUpAndDepthAlongForward) {
    struct Case {
        const char* name;
        glm::vec3 position;
        glm::vec3 euler;
        glm::vec3 world;
        // Pixels counted from the bottom-left corner, with the signed depth along the camera's
        // forward axis in z.
        glm::vec3 screen;
    };
    // 90 degrees vertically on a 1000 x 500 screen: at depth d the view is 2d high and 4d wide.
    const Case cases[] = {
        {"centre", {0, 0, 0}, {0, 0, 0}, {0, 0, 10}, {500, 250, 10}},
        {"right edge", {0, 0, 0}, {0, 0, 0}, {20, 0, 10}, {1000, 250, 10}},
        {"top edge", {0, 0, 0}, {0, 0, 0}, {0, 10, 10}, {500, 500, 10}},
        {"bottom-left corner", {0, 0, 0}, {0, 0, 0}, {-20, -10, 10}, {0, 0, 10}},
        {"moved camera", {5, 5, 5}, {0, 0, 0}, {5, 5, 15}, {500, 250, 10}},
        {"turned to +x: world -z is screen right", {0, 0, 0}, {0, 90, 0}, {10, 0, -20}, {1000, 250, 10}},
        {"looking down: world +z is screen up", {0, 10, 0}, {90, 0, 0}, {0, 0, 10}, {500, 500, 10}},
        {"looking down: world +x is screen right", {0, 10, 0}, {90, 0, 0}, {20, 0, 0}, {1000, 250, 10}},
        {"behind the camera", {0, 0, 0}, {0, 0, 0}, {0, 0, -10}, {500, 250, -10}},
    };
    engine::Screen::Set(1000, 500);
    GameObject* object = GameObject::Create("camera");
    auto* camera = object->AddComponent<Camera>();
    camera->fieldOfView = 90;
    // One camera serves the whole table, so each case has to set both position and angles.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        object->transform().SetPosition(c.position);
        object->transform().SetEulerAngles(c.euler);
        // In the case turned to +x, the world point (10, 0, -20) lies 10 deep and 20 to the right.
        // Half the width at depth 10 is 20, so it lands on the right edge, at 1000. Behind the
        // camera the depth keeps its minus sign.
        glm::vec3 screen = camera->WorldToScreenPoint(c.world);
        EXPECT_NEAR(screen.x, c.screen.x, 1e-2f);
        EXPECT_NEAR(screen.y, c.screen.y, 1e-2f);
        EXPECT_NEAR(screen.z, c.screen.z, 1e-4f);
    }
}

TEST_F(CameraTest, ScreenAndWorldMapBackAndForth) {
    const glm::vec3 screenPoints[] = {{540, 960, 50}, {0, 0, 91}, {1079, 1919, 30}, {100, 1500, 2}, {900, 200, 120}};
    for (const CameraPose& pose : kPoses) {
        SCOPED_TRACE(pose.name);
        Camera* camera = MakeCamera(pose);
        for (glm::vec3 screen : screenPoints) {
            // The points are written for a 1080 x 1920 screen and stretched to the pose's size;
            // the depth in z is left alone. On the tablet 540 becomes 768, again the middle.
            screen.x *= static_cast<float>(pose.width) / 1080.0f;
            screen.y *= static_cast<float>(pose.height) / 1920.0f;
            glm::vec3 world = camera->ScreenToWorldPoint(screen);
            glm::vec3 back = camera->WorldToScreenPoint(world);
            EXPECT_NEAR(back.x, screen.x, 2e-2f);
            EXPECT_NEAR(back.y, screen.y, 2e-2f);
            // The allowed error grows with depth, from 0.002 at depth 2 to 0.12 at depth 120.
            EXPECT_NEAR(back.z, screen.z, 1e-3f * screen.z);

            // The ray through the pixel starts on the near plane and passes through the point.
            engine::Ray ray = camera->ScreenPointToRay({screen.x, screen.y});
            EXPECT_NEAR(camera->WorldToScreenPoint(ray.origin()).z, camera->nearClipPlane, 1e-4f);
            glm::vec3 toPoint = world - ray.origin();
            // Projects the offset onto the ray, which gives the distance along it when the
            // direction has length one. The point must lie ahead of the origin, and walking that
            // far must arrive at it.
            float along = glm::dot(toPoint, ray.direction());
            EXPECT_GT(along, 0.0f);
            EXPECT_NEAR(glm::distance(ray.GetPoint(along), world), 0.0f, 1e-3f * screen.z);
        }
        GameObject::Destroy(&camera->gameObject());
    }
}

TEST_F(CameraTest, RendererMatricesProjectLikeTheCamera) {
    const glm::vec3 worldPoints[] = {{0, 0, 0}, {-9, 0, -13.5f}, {9, 1, 7.1f}, {3, 0.5f, -4}};
    for (const CameraPose& pose : kPoses) {
        SCOPED_TRACE(pose.name);
        Camera* camera = MakeCamera(pose);
        // The view matrix stands on the right, so it is applied to a point first.
        glm::mat4 viewProjection = camera->projectionMatrix() * camera->viewMatrix();
        for (const glm::vec3& world : worldPoints) {
            glm::vec4 clip = viewProjection * glm::vec4(world, 1.0f);
            glm::vec3 expected = camera->WorldToScreenPoint(world);
            // Before the divide, w holds the depth along the camera's forward axis, the same value
            // WorldToScreenPoint returns in z.
            EXPECT_NEAR(clip.w, expected.z, 1e-3f);
            // Maps the range -1 to 1 onto the pixels of the screen: on a width of 1080, 0 becomes
            // 540 and 1 becomes 1080.
            EXPECT_NEAR((clip.x / clip.w + 1) * 0.5f * static_cast<float>(pose.width), expected.x, 0.05f);
            EXPECT_NEAR((clip.y / clip.w + 1) * 0.5f * static_cast<float>(pose.height), expected.y, 0.05f);
        }
        // Depth runs from -1 on the near plane to +1 on the far plane.
        glm::vec3 forward = camera->transform().forward();
        for (auto [depth, ndcZ] : {std::pair(camera->nearClipPlane, -1.0f), std::pair(camera->farClipPlane, 1.0f)}) {
            glm::vec4 clip = viewProjection * glm::vec4(pose.position + forward * depth, 1.0f);
            EXPECT_NEAR(clip.z / clip.w, ndcZ, 1e-3f);
        }
        GameObject::Destroy(&camera->gameObject());
    }
}

// The tap path: the box drawn under a pixel is the box the ray meets.
TEST_F(CameraTest, RayThroughAPixelMeetsTheBoxDrawnThere) {
    int layer = engine::LayerMask::AddLayer("Bus");
    int mask = engine::LayerMask::GetMask({"Bus"});
    std::vector<engine::BoxCollider*> boxes;
    // Lays out six columns, x from -7.5 to 7.5, and four rows, z at -11.5, -7, -2.5 and 2, which
    // makes 24 boxes.
    for (float x = -7.5f; x <= 7.5f; x += 3.0f) {
        for (float z = -11.5f; z <= 5.0f; z += 4.5f) {
            GameObject* vehicle = GameObject::Create("vehicle");
            vehicle->SetLayer(layer);
            vehicle->transform().SetPosition({x, 0, z});
            // Each column gets its own turn, from -52.5 to 52.5 degrees, so the ray test also has
            // to cope with boxes that are not aligned to the axes.
            vehicle->transform().SetEulerAngles({0, x * 7.0f, 0});
            auto* box = vehicle->AddComponent<engine::BoxCollider>();
            box->SetCenter({0, 0.5f, 0});
            box->SetSize({1.6f, 1.0f, 3.5f});
            boxes.push_back(box);
        }
    }
    for (const CameraPose& pose : kPoses) {
        SCOPED_TRACE(pose.name);
        Camera* camera = MakeCamera(pose);
        for (engine::BoxCollider* box : boxes) {
            // The box reaches from 0 to 1 in height, so this is the middle of its top face. All
            // boxes end at that height and the cameras are above it, so a ray to this point stays
            // above the other boxes until it arrives.
            glm::vec3 topCenter = box->transform().TransformPoint({0, 1.0f, 0});
            glm::vec3 pixel = camera->WorldToScreenPoint(topCenter);
            engine::RaycastHit hit;
            ASSERT_TRUE(engine::Physics::Raycast(camera->ScreenPointToRay({pixel.x, pixel.y}), 200.0f, mask, hit));
            EXPECT_EQ(hit.collider, box);
            EXPECT_NEAR(glm::distance(hit.point, topCenter), 0.0f, 1e-2f);
        }
        // Seen from high above, between the rows there is only ground, which
        // has no collider (a low camera sees boxes in front of the gap).
        if (pose.position.y > 50.0f) {
            // This ground point is 1.5 in x and 2.25 in z from the nearest box centres, 2.7 in
            // all. Half the diagonal of a box's footprint is about 1.92, so no turn brings a box
            // over it.
            glm::vec3 gap = camera->WorldToScreenPoint({-6.0f, 0, -9.25f});
            engine::RaycastHit hit;
            EXPECT_FALSE(engine::Physics::Raycast(camera->ScreenPointToRay({gap.x, gap.y}), 200.0f, mask, hit));
        }
        GameObject::Destroy(&camera->gameObject());
    }
}

TEST_F(CameraTest, MainIsTheFirstEnabledCameraTaggedMainCamera) {
    // Both cameras share one pose, since tag, enabled state and order are what decide here.
    const CameraPose& pose = kPoses[0];
    struct Case {
        const char* name;
        std::function<void(Camera& first, Camera& second)> change;
        int expected;  // 0 none, 1 first, 2 second
    };
    const Case cases[] = {
        {"both tagged: the first enabled", [](Camera&, Camera&) {}, 1},
        {"first disabled", [](Camera& a, Camera&) { a.SetEnabled(false); }, 2},
        {"first object inactive", [](Camera& a, Camera&) { a.gameObject().SetActive(false); }, 2},
        {"first untagged", [](Camera& a, Camera&) { a.gameObject().SetTag("Untagged"); }, 2},
        {"first re-enabled goes behind",
         [](Camera& a, Camera&) {
             // Disabling takes the first camera out of the order and enabling puts it at the end,
             // so first, second becomes second, first.
             a.SetEnabled(false);
             a.SetEnabled(true);
         },
         2},
        {"neither available",
         [](Camera& a, Camera& b) {
             a.SetEnabled(false);
             // The second camera stays enabled and loses only its tag, so the two are ruled out
             // for different reasons.
             b.gameObject().SetTag("CameraUI");
         },
         0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Camera* first = MakeCamera(pose);
        Camera* second = MakeCamera(pose);
        c.change(*first, *second);
        Camera* expected = c.expected == 1 ? first : c.expected == 2 ? second : nullptr;
        EXPECT_EQ(Camera::main(), expected);
        // Both go before the next case; a camera left over would stand first in the order and win.
        GameObject::Destroy(&first->gameObject());
        GameObject::Destroy(&second->gameObject());
    }
    EXPECT_EQ(Camera::main(), nullptr) << "destroyed cameras are forgotten";
}

TEST_F(CameraTest, AspectFollowsTheScreen) {
    // Made before the screen sizes are set, so the aspect has to be worked out when asked for.
    auto* camera = GameObject::Create("camera")->AddComponent<Camera>();
    engine::Screen::Set(1920, 1080);
    EXPECT_FLOAT_EQ(camera->aspect(), 1920.0f / 1080.0f);
    engine::Screen::Set(1080, 1920);
    EXPECT_FLOAT_EQ(camera->aspect(), 0.5625f);
    engine::Screen::Set(1080, 0);
    EXPECT_FLOAT_EQ(camera->aspect(), 1.0f) << "a screen with no height must not divide by zero";
}

}  // namespace
}  // namespace camera_test
