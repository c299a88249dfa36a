#pragma once
// Fits the scene camera to the screen once: narrow screens keep a 20-unit-wide
// view at the camera's distance, wider ones a fixed height.

#include <glm/glm.hpp>

#include "engine/Component.h"

namespace engine {
class Camera;
}

class GameCamera : public engine::Component {
public:
    static constexpr float kDistance = 91.221344f;
    // The play camera's pose when the scene asset names none.
    static inline const glm::vec3 kPosition{0.0f, 76.18f, -51.34f};
    static inline const glm::vec3 kEuler{55.0f, 0.0f, 0.0f};

    engine::Camera* mainCamera = nullptr;

private:
    void Fit();
    float fittedAspect_ = 0;

public:

    void Start() override;
    // A window reshaped in play gets its view refitted.
    void LateUpdate() override;
    // The vertical field of view, degrees, for a width / height aspect.
    static float FieldOfViewFor(float aspect);
    // Where a world point shows in a view of this aspect from this pose:
    // (0, 0) bottom-left to (1, 1) top-right of the picture; outside that
    // square the point is off screen.
    static glm::vec2 ViewportPoint(const glm::vec3& world, float aspect, const glm::vec3& position = kPosition,
                                   const glm::vec3& euler = kEuler);
};
