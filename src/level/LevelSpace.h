#pragma once
// Level units to world units. Every level coordinate and every placed
// object's size is scaled by 0.8; the file's y is the world's z.

#include <glm/glm.hpp>

namespace LevelSpace {
inline constexpr float kScaleMap = 0.8f;

inline glm::vec3 ToWorld(float x, float y) { return {kScaleMap * x, 0.0f, kScaleMap * y}; }
}  // namespace LevelSpace
