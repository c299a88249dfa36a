/*
 * Draws each symbol as two passes of one shape, a grown dark one and then a plain white one that
 * leaves only the rim showing. Draw picks the shape and the rim width; DrawShape builds the
 * outline from a few batch primitives. All sizes are fractions of the radius plus a share of the
 * growth, chosen per shape so that the rim looks about equally wide.
 */
#include "app/desktop/ColorSymbol.h"

#include <algorithm>
#include <cmath>

#include "app/desktop/GeometryBatch.h"

namespace {

constexpr float kPi = 3.14159265f;

// The order here is free, as kShapes ties shapes to colours. A new shape needs its own case in
// DrawShape, which has no default and would draw nothing.
enum class Shape { Circle, Square, TriangleUp, Diamond, Plus, Ring, TriangleDown, Star, Bar, Cross };

// In palette order: red, blue, green, yellow, purple, orange, pink, cyan,
// brown, white.
constexpr Shape kShapes[ColorSymbol::kCount] = {Shape::Circle,       Shape::Square, Shape::TriangleUp, Shape::Diamond,
                                                Shape::Plus,         Shape::Ring,   Shape::TriangleDown, Shape::Star,
                                                Shape::Bar,          Shape::Cross};

// One shape, `grow` output pixels larger all round than its plain size (the
// rim is the same shape grown and drawn first, in dark).
void DrawShape(GeometryBatch& b, Shape shape, glm::vec2 c, float r, float grow, SDL_Color color) {
    const float g = grow;
    switch (shape) {
        case Shape::Circle: b.Ellipse(c, glm::vec2(0.8f * r + g), color); break;
        case Shape::Square: {
            const float h = 0.68f * r + g;
            b.Rect(c - glm::vec2(h), c + glm::vec2(h), color);
            break;
        }
        case Shape::TriangleUp:
        case Shape::TriangleDown: {
            // Screen y grows downward, so s = 1 puts the point above the centre and -1 mirrors the
            // triangle.
            const float s = shape == Shape::TriangleUp ? 1.0f : -1.0f;
            // Grown along each side's normal: twice the rim at the points.
            const float k = r + 2.0f * g;
            // The flat side lies 0.5 * k from the centre, so the 2 * g added to k moves it out by
            // exactly g.
            b.Triangle(c + glm::vec2(0, -s * k), c + glm::vec2(0.87f * k, s * 0.5f * k),
                       c + glm::vec2(-0.87f * k, s * 0.5f * k), color);
            break;
        }
        case Shape::Diamond: {
            const float k = r + 1.4f * g;
            b.Quad(c + glm::vec2(0, -k), c + glm::vec2(0.75f * k, 0), c + glm::vec2(0, k), c + glm::vec2(-0.75f * k, 0),
                   color);
            break;
        }
        case Shape::Plus: {
            const float arm = 0.85f * r + g, half = 0.22f * r + g;
            b.Rect(c - glm::vec2(arm, half), c + glm::vec2(arm, half), color);
            // Both bars grow in length and thickness, so the rim also follows the inner corners of
            // the plus.
            b.Rect(c - glm::vec2(half, arm), c + glm::vec2(half, arm), color);
            break;
        }
        case Shape::Ring: b.Ring(c, 0.8f * r + g, 0.32f * r + 2.0f * g, color); break;
        case Shape::Star: {
            const float outer = r + 2.0f * g, inner = 0.42f * r + g;
            for (int k = 0; k < 5; ++k) {
                // Starts at the top and goes round in steps of 72 degrees; the notches lie 36
                // degrees to either side, so neighbouring points share one.
                const float a = 2.0f * kPi * static_cast<float>(k) / 5.0f;
                const float a0 = a - kPi / 5.0f, a1 = a + kPi / 5.0f;
                const glm::vec2 tip = c + outer * glm::vec2(std::sin(a), -std::cos(a));
                const glm::vec2 left = c + inner * glm::vec2(std::sin(a0), -std::cos(a0));
                const glm::vec2 right = c + inner * glm::vec2(std::sin(a1), -std::cos(a1));
                b.Triangle(left, tip, right, color);
                // Fills the wedge between the point's base and the centre; the five wedges
                // together make the star's body.
                b.Triangle(c, left, right, color);
            }
            break;
        }
        case Shape::Bar: {
            const glm::vec2 half{0.85f * r + g, 0.3f * r + g};
            b.Rect(c - half, c + half, color);
            break;
        }
        case Shape::Cross: {
            // Width takes g on both sides, hence 2 * g. The ends move 0.7 * g along x and y, which
            // is about g along the diagonal.
            const float arm = 0.62f * r + 0.7f * g, width = 0.34f * r + 2.0f * g;
            b.Line(c + glm::vec2(-arm, -arm), c + glm::vec2(arm, arm), width, color);
            b.Line(c + glm::vec2(-arm, arm), c + glm::vec2(arm, -arm), width, color);
            break;
        }
    }
}

}  // namespace

void ColorSymbol::Draw(GeometryBatch& batch, int index, glm::vec2 centre, float radius) {
    // Negative indexes must go before the modulo, since % keeps the sign and would read ahead of
    // the table.
    if (index < 0 || radius <= 0.0f) return;
    const Shape shape = kShapes[index % kCount];
    // At least one pixel, so small symbols keep their outline: radius 4 would give 0.72 and gets
    // 1, radius 10 gets 1.8. The rim comes on top of the radius.
    const float rim = std::max(1.0f, 0.18f * radius);
    DrawShape(batch, shape, centre, radius, rim, GeometryBatch::ToColor({0.08f, 0.08f, 0.1f, 0.9f}));
    DrawShape(batch, shape, centre, radius, 0.0f, GeometryBatch::ToColor({1.0f, 1.0f, 1.0f, 1.0f}));
}
