#include "gameplay/GameCamera.h"

#include <algorithm>
#include <cmath>

#include <glm/gtc/quaternion.hpp>

#include "engine/Camera.h"
#include "engine/Input.h"
#include "engine/Transform.h"
#include "engine/ui/CanvasMapping.h"

namespace {

constexpr float kDegrees = 57.29578f;
constexpr float kShapeHeight = 1920.0f;  // any height: the shares depend on the aspect alone

}  // namespace

float GameCamera::FieldOfViewFor(float aspect) {
    float h = aspect < 0.57f ? 10.0f / aspect : 19.298246f;
    return 2.0f * std::atan2(h, kDistance) * kDegrees;
}

glm::vec2 GameCamera::BarShares(float aspect, float bottomBarRaise) {
    const int width = std::max(1, static_cast<int>(std::lround(aspect * kShapeHeight)));
    const float scale = engine::CanvasMapping::ForScreen(width, static_cast<int>(kShapeHeight)).scale;
    const float bottom = kBottomBarHeight + std::max(kBannerReserve, bottomBarRaise);
    return {kTopBarHeight * scale / kShapeHeight, std::min(bottom * scale / kShapeHeight, 0.5f)};
}

GameCamera::View GameCamera::FitFor(float aspect, float bottomBarRaise, const glm::vec3& position,
                                    const glm::vec3& euler) {
    const glm::quat turn = engine::rot::Euler(euler);
    const glm::quat toEye = glm::inverse(turn);
    const glm::vec3 bottom = toEye * (kFrameBottom - position), top = toEye * (kFrameTop - position);
    float tanHalf = std::tan(0.5f * FieldOfViewFor(aspect) / kDegrees);
    if (bottom.z <= 1e-3f || top.z <= 1e-3f) return {position, FieldOfViewFor(aspect)};  // a pose that looks away

    // The band between the bars, as heights in the picture from -1 (bottom)
    // to 1 (top). A point at eye height y and depth z shows at y / (z tanHalf);
    // sliding the camera up by d lowers every y by d.
    const glm::vec2 bars = BarShares(aspect, bottomBarRaise);
    const float low = 2.0f * bars.y - 1.0f, high = 1.0f - 2.0f * bars.x;
    const float span = high * top.z - low * bottom.z;
    if (span > 1e-3f) tanHalf = std::max(tanHalf, (top.y - bottom.y) / span);
    const float mostUp = bottom.y - low * bottom.z * tanHalf;  // the kerb stays at or above the low edge
    const float leastUp = top.y - high * top.z * tanHalf;      // the queue stays at or below the high edge
    const float slide = std::clamp(0.0f, leastUp, std::max(leastUp, mostUp));
    return {position + turn * glm::vec3(0.0f, slide, 0.0f), 2.0f * std::atan(tanHalf) * kDegrees};
}

glm::vec2 GameCamera::ViewportPoint(const glm::vec3& world, float aspect, float bottomBarRaise,
                                    const glm::vec3& position, const glm::vec3& euler) {
    const View view = FitFor(aspect, bottomBarRaise, position, euler);
    const glm::vec3 eye = glm::inverse(engine::rot::Euler(euler)) * (world - view.position);
    if (eye.z <= 1e-4f) return {-1.0f, -1.0f};  // behind the camera
    const float tanHalf = std::tan(0.5f * view.fieldOfView / kDegrees);
    return {0.5f + 0.5f * eye.x / (eye.z * tanHalf * aspect), 0.5f + 0.5f * eye.y / (eye.z * tanHalf)};
}

void GameCamera::Fit() {
    if (!mainCamera || engine::Screen::height() <= 0) return;
    const float aspect = static_cast<float>(engine::Screen::width()) / static_cast<float>(engine::Screen::height());
    if (aspect == fittedAspect_ && bottomBarRaise_ == fittedRaise_) return;
    fittedAspect_ = aspect;
    fittedRaise_ = bottomBarRaise_;
    const View view = FitFor(aspect, bottomBarRaise_, scenePosition_, mainCamera->transform().eulerAngles());
    mainCamera->fieldOfView = view.fieldOfView;
    mainCamera->transform().SetPosition(view.position);
}

void GameCamera::SetBottomBarRaise(float layoutUnits) {
    bottomBarRaise_ = std::isfinite(layoutUnits) ? std::max(0.0f, layoutUnits) : 0.0f;
}

void GameCamera::Start() {
    if (!mainCamera) mainCamera = GetComponent<engine::Camera>();
    if (mainCamera) scenePosition_ = mainCamera->transform().position();
    Fit();
}

void GameCamera::LateUpdate() { Fit(); }
