/*
 * Converts between screen pixels and world space for a perspective camera, and keeps the list of
 * enabled cameras from which the main one is picked. The projection matrix, the rays and the point
 * conversions share one clamped field of view and one aspect ratio, so what is drawn and what is
 * picked agree.
 */
#include "engine/Camera.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include <glm/gtc/matrix_transform.hpp>

#include "engine/GameObject.h"
#include "engine/Input.h"
#include "engine/Transform.h"

namespace engine {
namespace {

std::vector<Camera*>& EnabledCameras() {
    static std::vector<Camera*> cameras;
    return cameras;
}

void Forget(Camera* camera) {
    auto& cameras = EnabledCameras();
    cameras.erase(std::remove(cameras.begin(), cameras.end(), camera), cameras.end());
}

}  // namespace

Camera::~Camera() { Forget(this); }

void Camera::OnEnable() {
    // Removing first keeps the camera listed once. Enabling again moves it to the end, so among
    // several tagged cameras main() returns the one enabled longest ago.
    Forget(this);
    EnabledCameras().push_back(this);
}

void Camera::OnDisable() { Forget(this); }

Camera* Camera::main() {
    // Tags can change at any time, so they are read here rather than cached.
    for (Camera* camera : EnabledCameras())
        if (camera->gameObject().CompareTag(kMainCameraTag)) return camera;
    return nullptr;
}

int Camera::pixelWidth() const { return Screen::width(); }
int Camera::pixelHeight() const { return Screen::height(); }

float Camera::aspect() const {
    int w = pixelWidth(), h = pixelHeight();
    // A screen without a size yet counts as square, which avoids a division by zero.
    return w > 0 && h > 0 ? static_cast<float>(w) / static_cast<float>(h) : 1.0f;
}

float Camera::tanHalfFov() const {
    // Kept inside 0 to 180 degrees, exclusive: the tangent of the half angle is 0 at one end,
    // which later divisions cannot take, and grows without bound at the other.
    float fov = std::clamp(fieldOfView, 1e-3f, 179.0f);
    return std::tan(glm::radians(fov) * 0.5f);
}

glm::mat4 Camera::viewMatrix() const {
    const Transform& t = transform();
    // Camera to world without scale; the camera's +z becomes the eye's -z.
    glm::mat4 cameraToWorld = glm::mat4_cast(t.rotation());
    cameraToWorld[3] = glm::vec4(t.position(), 1.0f);
    glm::mat4 flipZ = glm::scale(glm::mat4(1.0f), glm::vec3(1.0f, 1.0f, -1.0f));
    return flipZ * glm::inverse(cameraToWorld);
}

glm::mat4 Camera::projectionMatrix() const {
    float nearPlane = std::max(nearClipPlane, 1e-5f);
    // The far plane stays slightly beyond the near one, because the projection divides by their
    // difference.
    float farPlane = std::max(farClipPlane, nearPlane * 1.0001f);
    return glm::perspective(2.0f * std::atan(tanHalfFov()), aspect(), nearPlane, farPlane);
}

glm::vec3 Camera::EyeDirection(const glm::vec2& screen) const {
    float w = static_cast<float>(std::max(pixelWidth(), 1));
    float h = static_cast<float>(std::max(pixelHeight(), 1));
    float ndcX = 2.0f * screen.x / w - 1.0f;
    float ndcY = 2.0f * screen.y / h - 1.0f;
    float t = tanHalfFov();
    // Not normalised: z is exactly 1, so multiplying by a depth gives the point at that depth. On
    // a 1080 by 1920 screen, pixel (540, 960) gives (0, 0, 1).
    return {ndcX * t * aspect(), ndcY * t, 1.0f};
}

Ray Camera::ScreenPointToRay(const glm::vec2& screen) const {
    const Transform& t = transform();
    glm::vec3 world = t.rotation() * EyeDirection(screen);
    // As the direction advances one unit along the view axis, scaling it by the near distance
    // starts the ray on the near plane.
    return Ray(t.position() + world * std::max(nearClipPlane, 0.0f), world);
}

glm::vec3 Camera::ScreenToWorldPoint(const glm::vec3& screen) const {
    const Transform& t = transform();
    // screen.z is the distance along the view axis, not along the ray, matching the z that
    // WorldToScreenPoint returns.
    return t.position() + t.rotation() * (EyeDirection({screen.x, screen.y}) * screen.z);
}

glm::vec3 Camera::WorldToScreenPoint(const glm::vec3& world) const {
    const Transform& t = transform();
    glm::vec3 eye = glm::inverse(t.rotation()) * (world - t.position());
    float depth = eye.z;
    // A point in the camera's own plane has no projection; nudging it keeps
    // the result finite (and far off screen) instead of infinite.
    float divisor = std::fabs(depth) > 1e-7f ? depth : (depth < 0.0f ? -1e-7f : 1e-7f);
    float tanHalf = tanHalfFov();
    float ndcX = eye.x / (divisor * tanHalf * aspect());
    float ndcY = eye.y / (divisor * tanHalf);
    // The z returned is the true depth, not the nudged divisor. It is negative behind the camera,
    // where x and y come out mirrored, so callers must check its sign.
    return {(ndcX + 1.0f) * 0.5f * static_cast<float>(pixelWidth()),
            (ndcY + 1.0f) * 0.5f * static_cast<float>(pixelHeight()), depth};
}

}  // namespace engine
