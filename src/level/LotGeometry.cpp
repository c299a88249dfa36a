/*
 * Finds where a heading line meets the lot's border and which corners follow. FindExit tries the
 * top or bottom edge through CrossAtZ, then a side edge through CrossAtX, and the edge that was
 * hit decides the corners added. Both helpers write their output only on success.
 */
#include "level/LotGeometry.h"

#include <cmath>

bool LotGeometry::CrossAtZ(float a, float b, float c, float edgeZ, float minX, float maxX, float& x) {
    // A zero a gives an infinite or undefined x, which the finiteness test refuses.
    const float at = (-c - b * edgeZ) / a;
    if (!std::isfinite(at) || at < minX || at > maxX) return false;
    x = at;
    return true;
}

bool LotGeometry::CrossAtX(float a, float b, float c, float edgeX, float minZ, float maxZ, float& z) {
    const float at = (-c - a * edgeX) / b;
    if (!std::isfinite(at) || at < minZ || at > maxZ) return false;
    z = at;
    return true;
}

std::optional<LotGeometry::ExitRoute> LotGeometry::FindExit(glm::vec2 position, glm::vec2 forward) {
    const float fx = forward.x, fz = forward.y;
    // The heading line as a*x + b*z + c = 0.
    const float a = -fz, b = fx, c = fz * position.x - fx * position.y;
    ExitRoute exit;
    float v = 0;
    if (fz > 0 ? CrossAtZ(a, b, c, kTop, kLeft, kRight, v) : CrossAtZ(a, b, c, kBottom, kLeft, kRight, v)) {
        exit.edge = fz > 0 ? Edge::Top : Edge::Bottom;
        exit.points[0] = {v, fz > 0 ? kTop : kBottom};
    } else if (fx > 0 ? CrossAtX(a, b, c, kRight, kBottom, kTop, v) : CrossAtX(a, b, c, kLeft, kBottom, kTop, v)) {
        exit.edge = fx > 0 ? Edge::Right : Edge::Left;
        exit.points[0] = {fx > 0 ? kRight : kLeft, v};
    } else {
        return std::nullopt;
    }
    // Heading straight down has fx = 0 and so takes the left corners, (-9, -13.5) and then (-9,
    // 7.1).
    const float side = fx > 0 ? kRight : kLeft;
    exit.count = 1;
    switch (exit.edge) {
        case Edge::Top: break;
        case Edge::Right:
        case Edge::Left: exit.points[exit.count++] = {side, kTop}; break;
        case Edge::Bottom:
            exit.points[exit.count++] = {side, kBottom};
            exit.points[exit.count++] = {side, kTop};
            break;
    }
    return exit;
}

bool LotGeometry::Inside(glm::vec2 p) { return p.x > kLeft && p.x < kRight && p.y > kBottom && p.y < kTop; }

bool LotGeometry::InsidePaint(glm::vec2 lo, glm::vec2 hi) {
    // The top is tested against the bare edge, as no line is painted there.
    return lo.x > kLeft + kPaintInner && hi.x < kRight - kPaintInner && lo.y > kBottom + kPaintInner && hi.y < kTop;
}
