#pragma once
// The one way every mover of the game (vehicles, passengers, the helicopter)
// walks its route: straight toward the current point at a fixed step per
// frame, landing exactly on it when the step would reach or pass it, then on
// to the next. The route's memory is kept between moves, so a move after the
// first allocates nothing.

#include <cmath>
#include <cstddef>
#include <span>
#include <vector>

#include <glm/glm.hpp>

#include "engine/Log.h"
#include "engine/Transform.h"

class PointMover {
public:
    // Room for a route of `count` points, taken now rather than on the first move.
    void Reserve(std::size_t count) { points_.reserve(count); }

    // Takes `route` as the new route, heading for its first point. An empty
    // route is logged and leaves the mover as it was; false then.
    bool Begin(std::span<const glm::vec3> route) {
        if (route.empty()) {
            engine::Log::Error("khoong theer di chuyeenr");
            return false;
        }
        points_.assign(route.begin(), route.end());
        index_ = 0;
        target_ = points_[0];
        return true;
    }

    // Moves `t` up to `step` units toward the current point; true when it landed on it.
    bool Step(engine::Transform& t, float step) const { return StepToward(t, target_, step); }

    // After landing on the current point: true when it was the last one;
    // otherwise the next point becomes the target.
    bool Advance() {
        if (index_ >= static_cast<int>(points_.size()) - 1) return true;
        ++index_;
        target_ = points_[static_cast<std::size_t>(index_)];
        return false;
    }

    // Forgets the route (its memory stays); the target stays where it was.
    void Clear() {
        points_.clear();
        index_ = 0;
    }

    const glm::vec3& target() const { return target_; }
    int index() const { return index_; }
    std::span<const glm::vec3> points() const { return points_; }

    // Moves `t` up to `step` units toward `target`; true when it landed on it.
    static bool StepToward(engine::Transform& t, const glm::vec3& target, float step) {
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

private:
    std::vector<glm::vec3> points_;
    int index_ = 0;
    glm::vec3 target_{0.0f};
};
