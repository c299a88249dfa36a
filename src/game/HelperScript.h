#pragma once
// Small utilities the game leans on everywhere: cached waits, the kit's
// shuffle, heading codes as rotations, turning toward a target a frame at a
// time, and the UI hit test for taps.

#include <cstdint>
#include <random>
#include <utility>

#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

#include "engine/Routine.h"

namespace engine {
class Camera;
class EventSystem;
class Transform;
}  // namespace engine

namespace GameDevelopmentKit::Scripts {

class HelperScript {
public:
    // One wait object per distinct duration, made on first request and kept
    // for the life of the process (references stay valid), so timed loops do
    // not build a new wait each pass: `co_await HelperScript::WaitForSeconds(2.5f);`
    static const engine::WaitForSeconds& WaitForSeconds(float time);

    // The kit's random source: made once with the default seed; a run seeds
    // it through RandomSeeds::SeedAll, so it replays exactly.
    static std::mt19937& RandomSource();
    static void Seed(std::uint32_t seed) { RandomSource().seed(seed); }

    // In place: for n from the length down to 2, swap element n-1 with one
    // picked uniformly from [0, n).
    template <typename List>
    static void Shuffle(List& list) {
        std::mt19937& random = RandomSource();
        for (std::size_t n = list.size(); n >= 2; --n) {
            std::uniform_int_distribution<std::size_t> pick(0, n - 1);
            std::size_t k = pick(random);
            using std::swap;
            swap(list[k], list[n - 1]);
        }
    }

    // Heading codes 0..7 as yaw about the vertical axis (0, -45, ..., -180,
    // 135, 90, 45 degrees); any other code is no rotation.
    static glm::quat ConvertDirectionToQuaternion(int direction);

    // The object's rotation one frame further toward facing the target:
    // slerp by deltaTime * speed. Unchanged when the target is at the object.
    static glm::quat RotateTowardsTargetOverTime(const engine::Transform& transform, const glm::vec3& targetPosition,
                                                 float speed);
    // The same toward facing along `direction`; unchanged for a zero direction.
    static glm::quat RotateTowardsTargetOverTimeWithDirection(const engine::Transform& transform,
                                                              const glm::vec3& direction, float speed);

    // Whether the pointer is over any UI raycast target now.
    static bool IsOverUI();

    // The main camera and the UI input dispatcher; null when the scene has none.
    static engine::Camera* Camera();
    static engine::EventSystem* EventSystem();
};

}  // namespace GameDevelopmentKit::Scripts
