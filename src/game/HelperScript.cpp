#include "game/HelperScript.h"

#include <algorithm>
#include <unordered_map>
#include <vector>

#include "engine/Camera.h"
#include "engine/Input.h"
#include "engine/Time.h"
#include "engine/Transform.h"
#include "engine/ui/EventSystem.h"

namespace GameDevelopmentKit::Scripts {
namespace {

// Below this squared distance there is no direction to face.
constexpr float kSamePositionSquared = 1e-10f;

glm::quat SlerpToward(const glm::quat& from, const glm::quat& to, float speed) {
    // Slerp factors past 1 would overshoot the target and turn back.
    float t = std::clamp(engine::Time::deltaTime() * speed, 0.0f, 1.0f);
    return glm::normalize(glm::slerp(from, to, t));
}

}  // namespace

const engine::WaitForSeconds& HelperScript::WaitForSeconds(float time) {
    // The game waits for a few dozen durations at most. Those live in a list
    // whose room is taken once and never outgrown, so the first wait of a
    // new duration mid-play allocates nothing; any more go to a node-based
    // map. Either way a reference handed out earlier survives later entries.
    constexpr std::size_t kTable = 32;
    static std::vector<engine::WaitForSeconds> table = [] {
        std::vector<engine::WaitForSeconds> room;
        room.reserve(kTable);
        return room;
    }();
    static std::unordered_map<float, engine::WaitForSeconds> overflow;
    for (const engine::WaitForSeconds& wait : table)
        if (wait.seconds == time) return wait;
    if (auto it = overflow.find(time); it != overflow.end()) return it->second;
    if (table.size() < kTable) return table.emplace_back(time);
    return overflow.emplace(time, engine::WaitForSeconds(time)).first->second;
}

std::mt19937& HelperScript::RandomSource() {
    static std::mt19937 random;
    return random;
}

glm::quat HelperScript::ConvertDirectionToQuaternion(int direction) {
    static constexpr float kYawByHeading[8] = {0.0f, -45.0f, -90.0f, -135.0f, -180.0f, 135.0f, 90.0f, 45.0f};
    if (direction < 0 || direction >= 8) return glm::quat(1, 0, 0, 0);
    return glm::angleAxis(glm::radians(kYawByHeading[direction]), glm::vec3(0, 1, 0));
}

glm::quat HelperScript::RotateTowardsTargetOverTime(const engine::Transform& transform,
                                                    const glm::vec3& targetPosition, float speed) {
    glm::vec3 toTarget = targetPosition - transform.position();
    if (glm::dot(toTarget, toTarget) < kSamePositionSquared) return transform.rotation();
    return SlerpToward(transform.rotation(), engine::rot::LookRotation(toTarget), speed);
}

glm::quat HelperScript::RotateTowardsTargetOverTimeWithDirection(const engine::Transform& transform,
                                                                 const glm::vec3& direction, float speed) {
    if (glm::dot(direction, direction) < kSamePositionSquared) return transform.rotation();
    return SlerpToward(transform.rotation(), engine::rot::LookRotation(direction), speed);
}

bool HelperScript::IsOverUI() {
    engine::EventSystem* events = EventSystem();
    return events && events->IsPointerOverUI(engine::Input::pointerPosition());
}

// Both lookups are already cheap in this engine (a short list walk and a
// static), and a pointer cached here would outlive a camera or event system
// destroyed by a scene load; so they are asked afresh each time.
engine::Camera* HelperScript::Camera() { return engine::Camera::main(); }

engine::EventSystem* HelperScript::EventSystem() { return engine::EventSystem::current(); }

}  // namespace GameDevelopmentKit::Scripts
