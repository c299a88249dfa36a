#include "level/Heading.h"

#include <array>
#include <cmath>

namespace {
constexpr std::array<float, Heading::kCount> kAngles{0.0f, -45.0f, -90.0f, -135.0f, -180.0f, 135.0f, 90.0f, 45.0f};
// The factor the level tool used; kept so yaws match it to the last bit.
constexpr float kDegToRad = 0.017453292f;
}  // namespace

float Heading::Angle(int code) { return code >= 0 && code < kCount ? kAngles[static_cast<std::size_t>(code)] : 0.0f; }

glm::quat Heading::ToQuaternion(int code) {
    const float half = Angle(code) * kDegToRad * 0.5f;
    return glm::quat(std::cos(half), 0.0f, std::sin(half), 0.0f);
}

glm::vec2 Heading::Forward(int code) {
    const glm::vec3 f = ToQuaternion(code) * glm::vec3(0, 0, 1);
    return {f.x, f.z};
}
