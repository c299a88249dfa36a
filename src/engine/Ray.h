#pragma once
// A half-line from `origin` along a unit `direction`.

#include <glm/glm.hpp>

namespace engine {

class Ray {
public:
    Ray() = default;
    // The direction is normalised here so every query can rely on it; a zero
    // direction stays zero and such a ray meets nothing.
    Ray(const glm::vec3& origin, const glm::vec3& direction);

    const glm::vec3& origin() const { return origin_; }
    const glm::vec3& direction() const { return direction_; }
    glm::vec3 GetPoint(float distance) const { return origin_ + direction_ * distance; }

private:
    glm::vec3 origin_{0.0f};
    glm::vec3 direction_{0.0f, 0.0f, 1.0f};
};

}  // namespace engine
