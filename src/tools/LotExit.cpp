#include "tools/LotExit.h"

#include <cmath>

namespace {
// x where a*x + b*z + c = 0 meets z = edge; fails on a zero or undefined division.
bool CrossAtZ(float a, float b, float c, float edge, float minX, float maxX, float& x) {
    if (a == 0.0f) return false;
    x = (-c - b * edge) / a;
    return std::isfinite(x) && minX <= x && x <= maxX;
}
bool CrossAtX(float a, float b, float c, float edge, float minZ, float maxZ, float& z) {
    if (b == 0.0f) return false;
    z = (-c - a * edge) / b;
    return std::isfinite(z) && minZ <= z && z <= maxZ;
}
}  // namespace

bool LotExit::Inside(glm::vec2 p) { return p.x > kLeft && p.x < kRight && p.y > kBottom && p.y < kTop; }

std::optional<LotExit> LotExit::Find(glm::vec2 position, glm::vec2 forward) {
    const float fx = forward.x, fz = forward.y;
    const float a = -fz, b = fx, c = fz * position.x - fx * position.y;
    LotExit exit;
    float v = 0;
    if (fz > 0 ? CrossAtZ(a, b, c, kTop, kLeft, kRight, v) : CrossAtZ(a, b, c, kBottom, kLeft, kRight, v)) {
        exit.edge = fz > 0 ? Edge::Top : Edge::Bottom;
        exit.point = {v, fz > 0 ? kTop : kBottom};
    } else if (fx > 0 ? CrossAtX(a, b, c, kRight, kBottom, kTop, v) : CrossAtX(a, b, c, kLeft, kBottom, kTop, v)) {
        exit.edge = fx > 0 ? Edge::Right : Edge::Left;
        exit.point = {fx > 0 ? kRight : kLeft, v};
    } else {
        return std::nullopt;
    }
    exit.route.push_back(exit.point);
    const float side = fx > 0 ? kRight : kLeft;
    switch (exit.edge) {
        case Edge::Top: break;
        case Edge::Right: exit.route.push_back({kRight, kTop}); break;
        case Edge::Left: exit.route.push_back({kLeft, kTop}); break;
        case Edge::Bottom:
            exit.route.push_back({side, kBottom});
            exit.route.push_back({side, kTop});
            break;
    }
    return exit;
}

float LotExit::RouteLength(glm::vec2 position) const {
    float length = 0;
    glm::vec2 from = position;
    for (glm::vec2 p : route) {
        length += glm::length(p - from);
        from = p;
    }
    return length;
}
