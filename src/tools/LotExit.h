#pragma once
// Where a vehicle's heading line leaves the lot and the border route it then
// drives to the top edge: the same edge tests, in the same order and with the
// same sign rules, as the vehicle's own first leg. Pure geometry.

#include <optional>
#include <vector>

#include <glm/glm.hpp>

struct LotExit {
    enum class Edge { Top, Bottom, Right, Left };

    static constexpr float kTop = 7.1f, kBottom = -13.5f, kRight = 9.0f, kLeft = -9.0f;

    Edge edge = Edge::Top;
    glm::vec2 point{0.0f};              // where the heading crosses the border (x, z)
    std::vector<glm::vec2> route;       // the first leg, exit point first

    // Nothing when the heading crosses no edge segment.
    static std::optional<LotExit> Find(glm::vec2 position, glm::vec2 forward);
    static bool Inside(glm::vec2 position);
    // Length of the route from `position`.
    float RouteLength(glm::vec2 position) const;
};
