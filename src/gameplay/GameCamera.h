#pragma once
// Fits the scene camera to the screen once: narrow screens keep a 20-unit-wide
// view at the camera's distance, wider ones a fixed height.

#include "engine/Component.h"

namespace engine {
class Camera;
}

class GameCamera : public engine::Component {
public:
    static constexpr float kDistance = 91.221344f;
    engine::Camera* mainCamera = nullptr;

    void Start() override;
    // The vertical field of view, degrees, for a width / height aspect.
    static float FieldOfViewFor(float aspect);
};
