#pragma once
// What a ray cast or a box sweep met.

#include <glm/glm.hpp>

namespace engine {

class BoxCollider;
class Transform;

struct RaycastHit {
    glm::vec3 point{0.0f};   // world point of first contact
    glm::vec3 normal{0.0f};  // unit normal of the surface met, facing the caster
    float distance = 0.0f;   // along the unit cast direction
    BoxCollider* collider = nullptr;

    // The transform of the collider's object; null when nothing was met.
    Transform* transform() const;
};

}  // namespace engine
