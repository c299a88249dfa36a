#pragma once
// The one way every mover of the game (vehicles, passengers, the helicopter)
// walks its list of points: straight toward the current point at a fixed
// step per frame, landing exactly on it when the step would reach or pass it.

#include <cmath>
#include <span>
#include <vector>

#include <glm/glm.hpp>

#include "engine/Log.h"
#include "engine/Transform.h"

namespace PointPath {

// Moves `t` up to `step` units toward `target`; true when it landed on it.
inline bool StepToward(engine::Transform& t, const glm::vec3& target, float step) {
    const glm::vec3 pos = t.position();
    const glm::vec3 delta = target - pos;
    const float sq = glm::dot(delta, delta);
    if (sq == 0.0f || (step >= 0.0f && sq <= step * step)) {
        t.SetPosition(target);
        return true;
    }
    t.SetPosition(pos + delta / std::sqrt(sq) * step);
    return false;
}

// Takes `points` as the mover's new route: copied into `list` (whose
// capacity is kept, so a move allocates nothing), heading for the first.
// An empty route is logged and leaves the mover as it was; false then.
inline bool Begin(std::span<const glm::vec3> points, std::vector<glm::vec3>& list, int& index, glm::vec3& target) {
    if (points.empty()) {
        engine::Log::Error("khoong theer di chuyeenr");
        return false;
    }
    list.assign(points.begin(), points.end());
    index = 0;
    target = list[0];
    return true;
}

// After reaching points[index]: true when it was the last one; otherwise the
// next point becomes the target.
inline bool Advance(const std::vector<glm::vec3>& points, int& index, glm::vec3& target) {
    if (index >= static_cast<int>(points.size()) - 1) return true;
    ++index;
    target = points[static_cast<std::size_t>(index)];
    return false;
}

}  // namespace PointPath
