/*
 * Collects coloured triangles as shared vertices and indices, then sends them to SDL at once or
 * into a DrawList. The shapes append through Vertex, so later shapes lie over earlier ones. Both
 * flushes split the triangles into runs of opaque and translucent ones without reordering them,
 * and empty the batch afterwards. A Fingerprint therefore has to be taken before the flush.
 */
#include "app/desktop/GeometryBatch.h"

#include <algorithm>
#include <cmath>

#include "app/desktop/DrawList.h"
#include "engine/Log.h"

namespace {

constexpr float kTwoPi = 6.2831853f;

// Straight pieces for a full circle: radius 10 would give 6 and is raised to 8, radius 40 gives
// 24, and large radii stop at 64.
int SegmentsFor(float radius) { return std::clamp(static_cast<int>(radius * 0.6f), 8, 64); }

// Clamped before scaling, so 1.2 gives 255 instead of wrapping around; 0.5 rounds to 128.
Uint8 Channel(float v) { return static_cast<Uint8>(std::lround(std::clamp(v, 0.0f, 1.0f) * 255.0f)); }

}  // namespace

SDL_Color GeometryBatch::ToColor(const glm::vec4& c) { return {Channel(c.r), Channel(c.g), Channel(c.b), Channel(c.a)}; }

void GeometryBatch::Clear() {
    vertices_.clear();
    indices_.clear();
}

int GeometryBatch::Vertex(glm::vec2 p, SDL_Color color) {
    vertices_.push_back(SDL_Vertex{{p.x, p.y}, color, {0.0f, 0.0f}});
    return static_cast<int>(vertices_.size()) - 1;
}

void GeometryBatch::Triangle(glm::vec2 a, glm::vec2 b, glm::vec2 c, SDL_Color color) {
    int i = Vertex(a, color), j = Vertex(b, color), k = Vertex(c, color);
    indices_.insert(indices_.end(), {i, j, k});
}

// The corners must go around the outline, since the two triangles share the diagonal from a to c.
void GeometryBatch::Quad(glm::vec2 a, glm::vec2 b, glm::vec2 c, glm::vec2 d, SDL_Color color) {
    int i = Vertex(a, color), j = Vertex(b, color), k = Vertex(c, color), l = Vertex(d, color);
    indices_.insert(indices_.end(), {i, j, k, i, k, l});
}

void GeometryBatch::Rect(glm::vec2 lo, glm::vec2 hi, SDL_Color color) {
    Quad(lo, {hi.x, lo.y}, hi, {lo.x, hi.y}, color);
}

// Angles start straight up and grow clockwise on screen, where y points down: from 0, a quarter
// sweep runs from the top to the right. Empty radii or sweeps add nothing.
void GeometryBatch::Pie(glm::vec2 center, glm::vec2 radii, float from, float sweep, SDL_Color color) {
    if (radii.x <= 0 || radii.y <= 0 || sweep <= 0) return;
    // The sweep takes its share of a full circle's pieces, plus one: radius 30 has 18 for the
    // circle, so a quarter gets 4 + 1 = 5.
    int segments = std::max(2, static_cast<int>(SegmentsFor(std::max(radii.x, radii.y)) * sweep / kTwoPi) + 1);
    int hub = Vertex(center, color);
    int previous = -1;
    for (int s = 0; s <= segments; ++s) {
        float a = from + sweep * static_cast<float>(s) / static_cast<float>(segments);
        int v = Vertex(center + glm::vec2(std::sin(a) * radii.x, -std::cos(a) * radii.y), color);
        // The first rim point has no predecessor, so n pieces need n + 1 rim points.
        if (previous >= 0) indices_.insert(indices_.end(), {hub, previous, v});
        previous = v;
    }
}

void GeometryBatch::Ellipse(glm::vec2 center, glm::vec2 radii, SDL_Color color) {
    Pie(center, radii, 0.0f, kTwoPi, color);
}

void GeometryBatch::RoundedRect(glm::vec2 lo, glm::vec2 hi, float radius, SDL_Color color) {
    glm::vec2 size = hi - lo;
    // At most half the shorter side, so corners never overlap: 100 by 20 with radius 30 gets 10.
    // `hi` must not lie below `lo` on either axis, because clamp needs its upper bound to be at
    // least 0.
    float r = std::clamp(radius, 0.0f, 0.5f * std::min(size.x, size.y));
    if (r < 0.5f) return Rect(lo, hi, color);
    // One fan from the middle over the whole outline, not rectangles beside
    // quarter pies: SDL's software renderer fills an axis-aligned quad by its
    // own rounding and a triangle by its fill rule, and where the two met at
    // a fractional edge each left the same pixel column to the other, so the
    // backdrop showed through as a 1-px line beside a corner.
    const float quarter = 0.25f * kTwoPi;
    const int segments = std::max(2, static_cast<int>(SegmentsFor(r) * 0.25f) + 1);
    // Clockwise from the top right, matching the angles below: quarter c of the turn belongs to
    // corner c. Another order would make the outline cross itself.
    const glm::vec2 corners[4] = {{hi.x - r, lo.y + r}, {hi.x - r, hi.y - r}, {lo.x + r, hi.y - r}, {lo.x + r, lo.y + r}};
    const int hub = Vertex(0.5f * (lo + hi), color);
    const int first = static_cast<int>(vertices_.size());
    for (int c = 0; c < 4; ++c) {
        for (int s = 0; s <= segments; ++s) {
            const float a = quarter * (static_cast<float>(c) + static_cast<float>(s) / static_cast<float>(segments));
            Vertex(corners[c] + glm::vec2(std::sin(a) * r, -std::cos(a) * r), color);
        }
    }
    const int last = static_cast<int>(vertices_.size()) - 1;
    // The step from one corner's last point to the next corner's first covers the straight side
    // between them, so sides need no vertices of their own.
    for (int v = first; v < last; ++v) indices_.insert(indices_.end(), {hub, v, v + 1});
    // Closes the fan along the top side, from the top left corner back to the first point.
    indices_.insert(indices_.end(), {hub, last, first});
}

void GeometryBatch::Ring(glm::vec2 center, float radius, float width, SDL_Color color) {
    if (radius <= 0 || width <= 0) return;
    int segments = SegmentsFor(radius);
    // `radius` is the outer edge and the width grows inward; a width of at least the radius leaves
    // no hole and fills the disc.
    float inner = std::max(radius - width, 0.0f);
    for (int s = 0; s < segments; ++s) {
        float a0 = kTwoPi * static_cast<float>(s) / segments, a1 = kTwoPi * static_cast<float>(s + 1) / segments;
        glm::vec2 d0{std::sin(a0), -std::cos(a0)}, d1{std::sin(a1), -std::cos(a1)};
        Quad(center + d0 * inner, center + d0 * radius, center + d1 * radius, center + d1 * inner, color);
    }
}

void GeometryBatch::Line(glm::vec2 a, glm::vec2 b, float width, SDL_Color color) {
    glm::vec2 d = b - a;
    float len = glm::length(d);
    // Too short to have a direction, and dividing by its length would blow up the normal.
    if (len < 1e-4f) return;
    // Half the width to each side: from (0,0) to (10,0) with width 4, n is (0,2) and the line
    // covers y from -2 to 2.
    glm::vec2 n = glm::vec2(-d.y, d.x) / len * (0.5f * width);
    Quad(a + n, b + n, b - n, a - n, color);
}

std::uint64_t GeometryBatch::Fingerprint() const {
    // FNV-1a over the raw vertex and index words.
    std::uint64_t h = 1469598103934665603ull;
    auto mix = [&h](const void* data, std::size_t bytes) {
        const auto* p = static_cast<const unsigned char*>(data);
        for (std::size_t i = 0; i < bytes; ++i) h = (h ^ p[i]) * 1099511628211ull;
    };
    // The counts go in first, so the split between vertex and index bytes is part of the hash.
    const std::size_t counts[2] = {vertices_.size(), indices_.size()};
    mix(counts, sizeof counts);
    mix(vertices_.data(), vertices_.size() * sizeof(SDL_Vertex));
    mix(indices_.data(), indices_.size() * sizeof(int));
    return h;
}

// `first` is a position in indices_, not a triangle number. One translucent corner is enough to
// need blending, since SDL interpolates colour across the triangle.
bool GeometryBatch::Opaque(std::size_t first) const {
    return vertices_[indices_[first]].color.a == 255 && vertices_[indices_[first + 1]].color.a == 255 &&
           vertices_[indices_[first + 2]].color.a == 255;
}

// Expects `start` below `count` and both multiples of 3. With two opaque triangles and then a
// translucent one, count is 9: the run from 0 ends at 6, the next at 9.
std::size_t GeometryBatch::RunEnd(std::size_t start, std::size_t count) const {
    const bool runOpaque = Opaque(start);
    std::size_t end = start + 3;
    while (end < count && Opaque(end) == runOpaque) end += 3;
    return end;
}

bool GeometryBatch::Flush(SDL_Renderer* renderer) {
    if (indices_.empty()) {
        vertices_.clear();
        return true;
    }
    // Opaque triangles blended over what is beneath come out exactly as if
    // copied, but SDL's software renderer blends each triangle through a
    // scratch surface of its own (an allocation and a blit per triangle).
    // So runs of opaque triangles are drawn unblended and only the
    // translucent runs blended, one call per run, in the gathered order.
    SDL_BlendMode mode = SDL_BLENDMODE_BLEND;
    SDL_GetRenderDrawBlendMode(renderer, &mode);
    // In another mode, such as additive, an opaque triangle does not come out as a plain copy, so
    // everything goes in one call with the mode left as it is.
    const bool splitOpaque = mode == SDL_BLENDMODE_BLEND;
    int rc = 0;
    const std::size_t count = indices_.size() - indices_.size() % 3;
    for (std::size_t start = 0; start < count && rc == 0;) {
        const std::size_t end = splitOpaque ? RunEnd(start, count) : count;
        const bool runOpaque = splitOpaque && Opaque(start);
        if (runOpaque) SDL_SetRenderDrawBlendMode(renderer, SDL_BLENDMODE_NONE);
        // Indices count from the start of the batch, so each run passes all the vertices and moves
        // along the indices alone.
        rc = SDL_RenderGeometry(renderer, nullptr, vertices_.data(), static_cast<int>(vertices_.size()),
                                indices_.data() + start, static_cast<int>(end - start));
        // Restored even when the call failed, so the caller finds its own mode again.
        if (runOpaque) SDL_SetRenderDrawBlendMode(renderer, mode);
        start = end;
    }
    // Emptied on failure too, or the same triangles would return with the next flush.
    Clear();
    if (rc != 0) {
        if (!reportedFailure_) engine::Log::Errorf("Renderer: SDL_RenderGeometry failed: {}", SDL_GetError());
        reportedFailure_ = true;
        return false;
    }
    return true;
}

void GeometryBatch::Flush(DrawList& list) {
    const std::size_t count = indices_.size() - indices_.size() % 3;
    if (count > 0) {
        // Split as the direct flush splits under SDL_BLENDMODE_BLEND.
        const int vertexCount = static_cast<int>(vertices_.size());
        // Added once for all runs; each command refers to the same vertices with its own slice of
        // indices.
        const int first = list.AddVertices(vertices_.data(), vertexCount);
        for (std::size_t start = 0; start < count;) {
            const std::size_t end = RunEnd(start, count);
            list.Geometry(first, vertexCount, indices_.data() + start, static_cast<int>(end - start),
                          Opaque(start) ? SDL_BLENDMODE_NONE : SDL_BLENDMODE_BLEND);
            start = end;
        }
    }
    Clear();
}
