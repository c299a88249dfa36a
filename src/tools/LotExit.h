#pragma once
// Where a vehicle's heading line leaves the lot and the border route it then
// drives to the top edge, for the solver: the lot geometry's exit rule, the
// one the vehicles' first leg follows, with the route's length.

#include <optional>
#include <vector>

#include <glm/glm.hpp>

#include "level/LotGeometry.h"

struct LotExit {
    using Edge = LotGeometry::Edge;

    static constexpr float kTop = LotGeometry::kTop, kBottom = LotGeometry::kBottom, kRight = LotGeometry::kRight,
                           kLeft = LotGeometry::kLeft;

    Edge edge = Edge::Top;
    glm::vec2 point{0.0f};              // where the heading crosses the border (x, z)
    std::vector<glm::vec2> route;       // the first leg, exit point first

    // Nothing when the heading crosses no edge segment.
    static std::optional<LotExit> Find(glm::vec2 position, glm::vec2 forward);
    static bool Inside(glm::vec2 position) { return LotGeometry::Inside(position); }
    // Length of the route from `position`.
    float RouteLength(glm::vec2 position) const;
};
