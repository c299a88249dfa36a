/*
 * Copies the lot geometry's exit route into a vector the result owns, and measures that route from
 * a given position.
 */
#include "tools/LotExit.h"

std::optional<LotExit> LotExit::Find(glm::vec2 position, glm::vec2 forward) {
    const std::optional<LotGeometry::ExitRoute> found = LotGeometry::FindExit(position, forward);
    if (!found) return std::nullopt;
    LotExit exit;
    exit.edge = found->edge;
    exit.point = found->exitPoint();
    exit.route.assign(found->route().begin(), found->route().end());
    return exit;
}

float LotExit::RouteLength(glm::vec2 position) const {
    float length = 0;
    // Starting at the vehicle includes the leg to the exit point: from (0, 0) through (3, 0) and
    // (3, 4) the length is 3 + 4 = 7.
    glm::vec2 from = position;
    for (glm::vec2 p : route) {
        length += glm::length(p - from);
        from = p;
    }
    return length;
}
