/*
 * On each new press, takes a pooled effect, places it under the pointer and plays it, remembering
 * it as the last one.
 */
#include "ui/screens/TouchEffect.h"

#include "engine/Camera.h"
#include "engine/GameObject.h"
#include "engine/Input.h"
#include "engine/ParticleSystem.h"
#include "level/PoolManager.h"

void TouchEffect::Update() {
    if (!engine::Input::GetPointerDown()) return;
    engine::Camera* camera = mainCamera ? mainCamera : engine::Camera::main();
    if (!camera || !PoolManager::Instance) return;
    glm::vec2 screen = engine::Input::pointerDownPosition();
    // The z value is the distance from the camera; the near plane puts the burst in front of the
    // scene.
    glm::vec3 world = camera->ScreenToWorldPoint({screen.x, screen.y, camera->nearClipPlane});
    engine::GameObject* fx = PoolManager::Instance->GetObjectFromPool(PoolType::FxTouch);
    // With no effect to be had the press simply shows none, and last_ keeps the earlier one.
    if (!fx) return;
    fx->transform().SetPosition(world);
    fx->SetActive(true);
    if (auto* particles = fx->GetComponentInChildren<engine::ParticleSystem>()) particles->Play();
    last_ = fx;
}
