/*
 * Scales the direction to unit length; one too short to square above zero becomes zero.
 */
#include "engine/Ray.h"

namespace engine {

Ray::Ray(const glm::vec3& origin, const glm::vec3& direction) : origin_(origin) {
    float lengthSquared = glm::dot(direction, direction);
    direction_ = lengthSquared > 0.0f ? direction / glm::sqrt(lengthSquared) : glm::vec3(0.0f);
}

}  // namespace engine
