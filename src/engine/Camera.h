#pragma once
// A perspective camera. It looks along its object's +z with +y up on the
// screen, and draws to the whole screen (engine::Screen), so its aspect is
// the screen's.
//
// Screen points are pixels with the origin at the bottom-left (as Input
// reports them); a screen point's z is the depth in world units along the
// camera's forward axis.

#include <glm/glm.hpp>

#include "engine/Component.h"
#include "engine/Ray.h"

namespace engine {

class Camera : public Component {
public:
    static constexpr const char* kMainCameraTag = "MainCamera";

    float fieldOfView = 60.0f;  // vertical, degrees
    float nearClipPlane = 0.3f;
    float farClipPlane = 1000.0f;

    ~Camera() override;

    // The first enabled camera, in the order they were enabled, on an object
    // tagged "MainCamera"; null when there is none.
    static Camera* main();

    float aspect() const;  // width / height
    int pixelWidth() const;
    int pixelHeight() const;

    // OpenGL conventions, for the renderer: the view matrix maps the world
    // into a right-handed eye space looking down -z, the projection maps eye
    // space to clip space with depth in [-1, 1].
    glm::mat4 viewMatrix() const;
    glm::mat4 projectionMatrix() const;

    // From the near plane through the pixel, away from the camera.
    Ray ScreenPointToRay(const glm::vec2& screen) const;
    // (px, px, depth). Points behind the camera get a negative depth and
    // mirrored pixels, as a projection does.
    glm::vec3 WorldToScreenPoint(const glm::vec3& world) const;
    // The world point at depth screen.z behind pixel (screen.x, screen.y).
    glm::vec3 ScreenToWorldPoint(const glm::vec3& screen) const;

    void OnEnable() override;
    void OnDisable() override;

private:
    // The eye-space direction (camera frame, +z forward) through a pixel,
    // scaled so that its z is 1.
    glm::vec3 EyeDirection(const glm::vec2& screen) const;
    float tanHalfFov() const;
};

}  // namespace engine
