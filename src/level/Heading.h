#pragma once
// Heading codes of level files: a yaw about the vertical axis. Angle 0 faces
// up the layout (+z) and a positive angle turns toward +x. Codes outside 0..7
// give no rotation, so a bad code faces up instead of failing the level.

#include <glm/gtc/quaternion.hpp>

class Heading {
public:
    static constexpr int kCount = 8;
    // Degrees for a code.
    static float Angle(int code);
    static glm::quat ToQuaternion(int code);
    // The ground direction (x, z) a code faces.
    static glm::vec2 Forward(int code);
};
