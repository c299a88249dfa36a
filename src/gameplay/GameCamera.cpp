#include "gameplay/GameCamera.h"

#include <cmath>

#include <glm/gtc/quaternion.hpp>

#include "engine/Camera.h"
#include "engine/Input.h"
#include "engine/Transform.h"

float GameCamera::FieldOfViewFor(float aspect) {
    float h = aspect < 0.57f ? 10.0f / aspect : 19.298246f;
    return 2.0f * std::atan2(h, kDistance) * 57.29578f;
}

glm::vec2 GameCamera::ViewportPoint(const glm::vec3& world, float aspect, const glm::vec3& position,
                                    const glm::vec3& euler) {
    const glm::vec3 eye = glm::inverse(engine::rot::Euler(euler)) * (world - position);
    if (eye.z <= 1e-4f) return {-1.0f, -1.0f};  // behind the camera
    const float tanHalf = std::tan(0.5f * FieldOfViewFor(aspect) / 57.29578f);
    return {0.5f + 0.5f * eye.x / (eye.z * tanHalf * aspect), 0.5f + 0.5f * eye.y / (eye.z * tanHalf)};
}

void GameCamera::Fit() {
    if (!mainCamera || engine::Screen::height() <= 0) return;
    const float aspect = static_cast<float>(engine::Screen::width()) / static_cast<float>(engine::Screen::height());
    if (aspect == fittedAspect_) return;
    fittedAspect_ = aspect;
    mainCamera->fieldOfView = FieldOfViewFor(aspect);
}

void GameCamera::Start() {
    if (!mainCamera) mainCamera = GetComponent<engine::Camera>();
    Fit();
}

void GameCamera::LateUpdate() { Fit(); }
