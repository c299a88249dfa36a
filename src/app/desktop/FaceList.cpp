/*
 * Turns local quads, boxes and markings into world-space faces for a later sort by depth. The
 * local shapes all end in Quad, which applies the current model matrix, cuts large quads into
 * tiles and hands each to Emit; GroundQuad goes to Emit directly with world coordinates. SetModel
 * must come before the shapes it places, since faces are stored already transformed and a later
 * matrix leaves them alone.
 */
#include "app/desktop/FaceList.h"

#include <algorithm>
#include <cmath>

namespace {

constexpr int kMaxTilesPerSide = 48;

// Rounds up so that tiles stay within `tile`, until the cap of 48 stretches them. The small slack
// keeps rounding noise from adding a tile: 1.00001 over 0.5 gives 2, not 3. A zero length still
// gives 1.
int TilesFor(float length, float tile) {
    if (tile <= 0.0f || !std::isfinite(length)) return 1;
    return std::clamp(static_cast<int>(std::ceil(length / tile - 1e-4f)), 1, kMaxTilesPerSide);
}

glm::vec3 Apply(const glm::mat4& m, const glm::vec3& p) { return glm::vec3(m * glm::vec4(p, 1.0f)); }

}  // namespace

void FaceList::SetModel(const glm::mat4& model) {
    model_ = model;
    // The inverse transpose keeps normals perpendicular to their faces when the model scales its
    // axes unequally; the plain matrix would tilt them.
    normalMatrix_ = glm::transpose(glm::inverse(glm::mat3(model)));
}

void FaceList::Emit(const glm::vec3 (&w)[4], const glm::vec3& normal, const glm::vec4& color, float bias,
                    bool shaded) {
    WorldFace& f = faces_.emplace_back();
    for (int i = 0; i < 4; ++i) f.v[i] = w[i];
    f.normal = normal;
    f.color = color;
    f.bias = bias;
    f.count = 4;
    f.shaded = shaded;
}

void FaceList::Quad(const glm::vec3& a, const glm::vec3& b, const glm::vec3& c, const glm::vec3& d,
                    const glm::vec3& localNormal, const glm::vec4& color, float bias, bool shaded) {
    glm::vec3 wa = Apply(model_, a), wb = Apply(model_, b), wc = Apply(model_, c), wd = Apply(model_, d);
    glm::vec3 n = normalMatrix_ * localNormal;
    float len = glm::length(n);
    // A normal that collapses to almost nothing becomes zero, which draws the face from both
    // sides, instead of being divided by a vanishing length.
    n = len > 1e-9f ? n / len : glm::vec3(0.0f);

    // The longer of two opposite edges sets the count, measured after the transform, so an
    // enlarged model gets more tiles. A 2 by 0.8 quad with tiles of 0.5 gets 4 by 2.
    int nu = TilesFor(std::max(glm::length(wb - wa), glm::length(wc - wd)), tile);
    int nv = TilesFor(std::max(glm::length(wd - wa), glm::length(wc - wb)), tile);
    if (nu == 1 && nv == 1) {
        const glm::vec3 w[4] = {wa, wb, wc, wd};
        Emit(w, n, color, bias, shaded);
        return;
    }
    // Bilinear cells: exact for the parallelograms every shape here is made of.
    auto at = [&](float u, float v) { return glm::mix(glm::mix(wa, wb, u), glm::mix(wd, wc, u), v); };
    for (int j = 0; j < nv; ++j) {
        // Neighbouring cells compute their shared edge from the same fraction, so their corners
        // match and no gap opens.
        float v0 = static_cast<float>(j) / static_cast<float>(nv), v1 = static_cast<float>(j + 1) / static_cast<float>(nv);
        for (int i = 0; i < nu; ++i) {
            float u0 = static_cast<float>(i) / static_cast<float>(nu), u1 = static_cast<float>(i + 1) / static_cast<float>(nu);
            const glm::vec3 w[4] = {at(u0, v0), at(u1, v0), at(u1, v1), at(u0, v1)};
            Emit(w, n, color, bias, shaded);
        }
    }
}

void FaceList::Box(const glm::vec3& lo, const glm::vec3& hi, const glm::vec4& color, unsigned sides) {
    const float x0 = lo.x, y0 = lo.y, z0 = lo.z, x1 = hi.x, y1 = hi.y, z1 = hi.z;
    // Facing comes from the explicit normal, not from the corner order: back and front list their
    // corners the same way round.
    if (sides & kBottom) Quad({x0, y0, z0}, {x1, y0, z0}, {x1, y0, z1}, {x0, y0, z1}, {0, -1, 0}, color);
    if (sides & kBack) Quad({x0, y0, z0}, {x1, y0, z0}, {x1, y1, z0}, {x0, y1, z0}, {0, 0, -1}, color);
    if (sides & kFront) Quad({x0, y0, z1}, {x1, y0, z1}, {x1, y1, z1}, {x0, y1, z1}, {0, 0, 1}, color);
    if (sides & kLeft) Quad({x0, y0, z0}, {x0, y0, z1}, {x0, y1, z1}, {x0, y1, z0}, {-1, 0, 0}, color);
    if (sides & kRight) Quad({x1, y0, z0}, {x1, y0, z1}, {x1, y1, z1}, {x1, y1, z0}, {1, 0, 0}, color);
    if (sides & kTop) Quad({x0, y1, z0}, {x1, y1, z0}, {x1, y1, z1}, {x0, y1, z1}, {0, 1, 0}, color);
}

void FaceList::TopMarking(float x0, float z0, float x1, float z1, float y, const glm::vec4& color, bool shaded) {
    const float lift = 0.004f;
    Quad({x0, y + lift, z0}, {x1, y + lift, z0}, {x1, y + lift, z1}, {x0, y + lift, z1}, {0, 1, 0}, color,
         kMarkingBias, shaded);
}

void FaceList::FrontMarking(float x0, float y0, float x1, float y1, float z, bool facesFront,
                            const glm::vec4& color) {
    // The lift follows the facing, so a marking that looks along -z moves to a smaller z, out of
    // the face.
    const float lift = facesFront ? 0.004f : -0.004f;
    Quad({x0, y0, z + lift}, {x1, y0, z + lift}, {x1, y1, z + lift}, {x0, y1, z + lift},
         {0, 0, facesFront ? 1.0f : -1.0f}, color, kMarkingBias, false);
}

void FaceList::GroundQuad(const glm::vec3& a, const glm::vec3& b, const glm::vec3& c, const glm::vec3& d,
                          const glm::vec4& color) {
    // Ground paint is drawn first in the order given, never sorted, so it
    // needs neither tiles nor a normal.
    const glm::vec3 w[4] = {a, b, c, d};
    Emit(w, glm::vec3(0.0f), color, 0.0f, false);
}
