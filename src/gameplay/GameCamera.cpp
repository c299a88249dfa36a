#include "gameplay/GameCamera.h"

#include <cmath>

#include "engine/Camera.h"
#include "engine/Input.h"

float GameCamera::FieldOfViewFor(float aspect) {
    float h = aspect < 0.57f ? 10.0f / aspect : 19.298246f;
    return 2.0f * std::atan2(h, kDistance) * 57.29578f;
}

void GameCamera::Start() {
    if (!mainCamera) mainCamera = GetComponent<engine::Camera>();
    if (!mainCamera) return;
    float aspect = static_cast<float>(engine::Screen::width()) / static_cast<float>(engine::Screen::height());
    mainCamera->fieldOfView = FieldOfViewFor(aspect);
}
