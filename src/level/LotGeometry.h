#pragma once
// The parking lot's border and the exit rule over it, as pure functions of the
// ground plane (x right, z up the layout; a glm::vec2 holds x, z). The
// vehicles' first leg, the solver and the desktop backdrop all read the
// border from here.
//
// The exit rule: the heading line through the position is tested against the
// top edge when it points up (the bottom edge otherwise), then against the
// right edge when it points right (the left edge otherwise; a forward x of
// exactly 0 counts as left). From the exit point the route follows the border
// to the top edge on that side.

#include <array>
#include <cstddef>
#include <optional>
#include <span>

#include <glm/vec2.hpp>

struct LotGeometry {
    static constexpr float kTop = 7.1f, kBottom = -13.5f, kRight = 9.0f, kLeft = -9.0f;
    // The yellow line painted along the left, right and bottom edges: it
    // starts kPaintInset inside the edge and is kPaintWidth wide. What rides
    // a belt stays inside its inner edge, so the line shows whole.
    static constexpr float kPaintInset = 0.2f, kPaintWidth = 0.12f;
    static constexpr float kPaintInner = kPaintInset + kPaintWidth;

    enum class Edge { Top, Bottom, Right, Left };

    // The first leg out of the lot: the exit point, then up to two border
    // corners. Held by value, so finding one allocates nothing.
    struct ExitRoute {
        Edge edge = Edge::Top;
        std::array<glm::vec2, 3> points{};
        std::size_t count = 0;

        glm::vec2 exitPoint() const { return points[0]; }
        std::span<const glm::vec2> route() const { return {points.data(), count}; }
    };

    // Where a*x + b*z + c = 0 meets z = edgeZ, when that x is within
    // [minX, maxX]; false on a line parallel to the edge.
    static bool CrossAtZ(float a, float b, float c, float edgeZ, float minX, float maxX, float& x);
    // Where the line meets x = edgeX, when that z is within [minZ, maxZ].
    static bool CrossAtX(float a, float b, float c, float edgeX, float minZ, float maxZ, float& z);

    // Nothing when the heading line crosses none of the edge segments tested.
    // The rule tests the whole line, so a crossing behind the position counts.
    static std::optional<ExitRoute> FindExit(glm::vec2 position, glm::vec2 forward);
    // Strictly inside the border.
    static bool Inside(glm::vec2 position);
    // Whether the box from `boundsMin` to `boundsMax` (x, z) lies strictly
    // inside the painted line's inner edge on the left, right and bottom and
    // below the open top edge.
    static bool InsidePaint(glm::vec2 boundsMin, glm::vec2 boundsMax);
};
