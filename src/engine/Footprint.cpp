#include "engine/Footprint.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <limits>

namespace engine {
namespace {

constexpr float kInfinity = std::numeric_limits<float>::infinity();

glm::vec2 Ground(const glm::vec3& v) { return {v.x, v.z}; }
glm::vec2 Perp(const glm::vec2& v) { return {-v.y, v.x}; }

// Half the width of the footprint's shadow on the unit axis `n`.
float Radius(const Footprint& f, const glm::vec2& n) {
    return f.halfExtents.x * std::fabs(glm::dot(f.axisX, n)) + f.halfExtents.y * std::fabs(glm::dot(f.axisZ, n));
}

std::array<glm::vec2, 4> Corners(const Footprint& f) {
    glm::vec2 ex = f.axisX * f.halfExtents.x, ez = f.axisZ * f.halfExtents.y;
    return {f.center - ex - ez, f.center + ex - ez, f.center + ex + ez, f.center - ex + ez};
}

// The time interval of a sweep, narrowed one separating axis at a time.
struct SweepWindow {
    float enter = -kInfinity;
    float exit = kInfinity;
    int enterAxis = -1;
    float enterSpeed = 0.0f;

    // On an axis where the gap between the centres is `gap`, the summed radii
    // `reach` and the closing speed `speed`, contact needs |t*speed - gap| <= reach.
    // False once the window is empty.
    bool Clip(float gap, float reach, float speed, int axis) {
        if (speed == 0.0f) return std::fabs(gap) <= reach;
        float t1 = (gap - reach) / speed, t2 = (gap + reach) / speed;
        if (t1 > t2) std::swap(t1, t2);
        if (t1 > enter) {
            enter = t1;
            enterAxis = axis;
            enterSpeed = speed;
        }
        exit = std::min(exit, t2);
        return enter <= exit;
    }
};

// The tangential extent, along `tangent`, of the footprint's feature that
// lies furthest along `towards` (a corner, or an edge when it faces squarely).
glm::vec2 SupportFeature(const Footprint& f, const glm::vec2& towards, const glm::vec2& tangent) {
    std::array<glm::vec2, 4> corners = Corners(f);
    float extreme = -kInfinity;
    for (const glm::vec2& c : corners) extreme = std::max(extreme, glm::dot(c, towards));
    // Rotated boxes put the two corners of a squarely facing edge a rounding
    // error apart; both belong to the feature.
    float slack = 1e-4f * (f.halfExtents.x + f.halfExtents.y) + 1e-6f;
    glm::vec2 range(kInfinity, -kInfinity);
    for (const glm::vec2& c : corners) {
        if (glm::dot(c, towards) >= extreme - slack) {
            float along = glm::dot(c, tangent);
            range.x = std::min(range.x, along);
            range.y = std::max(range.y, along);
        }
    }
    return range;
}

// Nearest point of the footprint (on the ground) to `p`.
glm::vec2 ClosestGroundPoint(const Footprint& f, const glm::vec2& p) {
    glm::vec2 d = p - f.center;
    float x = glm::clamp(glm::dot(d, f.axisX), -f.halfExtents.x, f.halfExtents.x);
    float z = glm::clamp(glm::dot(d, f.axisZ), -f.halfExtents.y, f.halfExtents.y);
    return f.center + f.axisX * x + f.axisZ * z;
}

}  // namespace

glm::vec2 Footprint::PitchedForward(const glm::quat& orientation) {
    // Pitched straight up or down: the local +x still fixes the yaw.
    glm::vec2 right = Ground(orientation * glm::vec3(1, 0, 0));
    return -Perp(glm::normalize(right));
}

bool FootprintsOverlap(const Footprint& a, const Footprint& b) {
    if (a.yMax < b.yMin || b.yMax < a.yMin) return false;
    glm::vec2 d = b.center - a.center;
    for (const glm::vec2& n : {a.axisX, a.axisZ, b.axisX, b.axisZ}) {
        if (std::fabs(glm::dot(d, n)) > Radius(a, n) + Radius(b, n)) return false;
    }
    return true;
}

namespace {

constexpr int kHeightAxis = 4;

// The time window in which the swept box and the target share a point, over
// the five face directions of the two prisms; false when it is empty, when it
// opens beyond `maxDistance` or when the boxes are in contact at the start.
//
// Each box's shadow on its own axes is its half extent, and on the other
// box's axes it follows from the four cosines between the two frames. Most
// targets are settled before any division: boxes beside a parallel path or
// falling behind, boxes out of reach, and boxes already touching the caster
// (its own box among them).
bool ContactWindow(const Footprint& moving, const glm::vec3& direction, float maxDistance, const Footprint& target,
                   SweepWindow& window) {
    float xx = std::fabs(glm::dot(moving.axisX, target.axisX)), xz = std::fabs(glm::dot(moving.axisX, target.axisZ));
    float zx = std::fabs(glm::dot(moving.axisZ, target.axisX)), zz = std::fabs(glm::dot(moving.axisZ, target.axisZ));
    const glm::vec2& m = moving.halfExtents;
    const glm::vec2& t = target.halfExtents;
    glm::vec2 velocity = Ground(direction);
    glm::vec2 gap = target.center - moving.center;

    float gaps[5], reaches[5], speeds[5];
    gaps[0] = glm::dot(gap, moving.axisX);
    gaps[1] = glm::dot(gap, moving.axisZ);
    gaps[2] = glm::dot(gap, target.axisX);
    gaps[3] = glm::dot(gap, target.axisZ);
    gaps[kHeightAxis] = 0.5f * (target.yMin + target.yMax) - 0.5f * (moving.yMin + moving.yMax);
    reaches[0] = m.x + t.x * xx + t.y * xz;
    reaches[1] = m.y + t.x * zx + t.y * zz;
    reaches[2] = t.x + m.x * xx + m.y * zx;
    reaches[3] = t.y + m.x * xz + m.y * zz;
    reaches[kHeightAxis] = 0.5f * (target.yMax - target.yMin) + 0.5f * (moving.yMax - moving.yMin);
    speeds[0] = glm::dot(velocity, moving.axisX);
    speeds[1] = glm::dot(velocity, moving.axisZ);
    speeds[2] = glm::dot(velocity, target.axisX);
    speeds[3] = glm::dot(velocity, target.axisZ);
    speeds[kHeightAxis] = direction.y;

    bool touching = true;
    for (int i = 0; i < 5; ++i) {
        float apart = std::fabs(gaps[i]) - reaches[i];
        if (apart <= 0.0f) continue;
        touching = false;
        // Separated on this axis and not closing, or closing too slowly.
        if (gaps[i] * speeds[i] <= 0.0f || apart > maxDistance * std::fabs(speeds[i])) return false;
    }
    if (touching) return false;
    for (int i = 0; i < 5; ++i) {
        if (!window.Clip(gaps[i], reaches[i], speeds[i], i)) return false;
    }
    return window.enter > 0.0f && window.enter <= maxDistance;
}

}  // namespace

SweepEntry SweepEntryOf(const Footprint& moving, const glm::vec3& direction, float maxDistance,
                        const Footprint& target) {
    SweepWindow window;
    if (!ContactWindow(moving, direction, maxDistance, target, window)) return {};
    return {window.enter, window.enterAxis, window.enterSpeed};
}

float SweepDistance(const Footprint& moving, const glm::vec3& direction, float maxDistance, const Footprint& target) {
    return SweepEntryOf(moving, direction, maxDistance, target).distance;
}

bool SweepFootprint(const Footprint& moving, const glm::vec3& direction, float maxDistance,
                    const Footprint& target, RaycastHit& hit) {
    const SweepEntry entry = SweepEntryOf(moving, direction, maxDistance, target);
    if (entry.distance < 0.0f) return false;
    SweepContact(moving, direction, target, entry, hit);
    return true;
}

void SweepContact(const Footprint& moving, const glm::vec3& direction, const Footprint& target,
                  const SweepEntry& entry, RaycastHit& hit) {
    const std::array<glm::vec2, 4> axes = {moving.axisX, moving.axisZ, target.axisX, target.axisZ};
    glm::vec2 velocity = Ground(direction);

    float t = entry.distance;
    Footprint moved = moving;
    moved.center += velocity * t;
    moved.yMin += direction.y * t;
    moved.yMax += direction.y * t;
    float sign = entry.speed > 0.0f ? 1.0f : -1.0f;  // which way the mover crossed the axis

    glm::vec3 point, normal;
    if (entry.axis == kHeightAxis) {
        normal = {0.0f, -sign, 0.0f};
        glm::vec2 ground = ClosestGroundPoint(target, moved.center);
        point = {ground.x, sign > 0.0f ? target.yMin : target.yMax, ground.y};
    } else {
        // Contact lies on the target's face across the entry axis; its middle
        // is where the facing features of the two boxes overlap along the face.
        glm::vec2 n = axes[entry.axis];
        glm::vec2 tangent = Perp(n);
        float face = glm::dot(target.center, n) - sign * Radius(target, n);
        glm::vec2 a = SupportFeature(moved, n * sign, tangent);
        glm::vec2 b = SupportFeature(target, -n * sign, tangent);
        float lo = std::max(a.x, b.x), hi = std::min(a.y, b.y);
        float along = lo <= hi ? 0.5f * (lo + hi) : 0.5f * (a.x + a.y);
        glm::vec2 ground = n * face + tangent * along;
        float y = 0.5f * (std::max(moved.yMin, target.yMin) + std::min(moved.yMax, target.yMax));
        point = {ground.x, y, ground.y};
        normal = {-sign * n.x, 0.0f, -sign * n.y};
    }
    hit.point = point;
    hit.normal = normal;
    hit.distance = t;
}

bool RaycastFootprint(const glm::vec3& origin, const glm::vec3& direction, float maxDistance,
                      const Footprint& target, RaycastHit& hit) {
    // In the box's own frame the prism is an axis-aligned box.
    glm::vec2 rel = Ground(origin) - target.center;
    glm::vec2 dir = Ground(direction);
    const float start[3] = {glm::dot(rel, target.axisX), origin.y, glm::dot(rel, target.axisZ)};
    const float speed[3] = {glm::dot(dir, target.axisX), direction.y, glm::dot(dir, target.axisZ)};
    const float lo[3] = {-target.halfExtents.x, target.yMin, -target.halfExtents.y};
    const float hi[3] = {target.halfExtents.x, target.yMax, target.halfExtents.y};

    float enter = -kInfinity, exit = kInfinity, enterSpeed = 0.0f;
    int enterAxis = -1;
    for (int k = 0; k < 3; ++k) {
        if (speed[k] == 0.0f) {
            if (start[k] < lo[k] || start[k] > hi[k]) return false;
            continue;
        }
        float t1 = (lo[k] - start[k]) / speed[k], t2 = (hi[k] - start[k]) / speed[k];
        if (t1 > t2) std::swap(t1, t2);
        if (t1 > enter) {
            enter = t1;
            enterAxis = k;
            enterSpeed = speed[k];
        }
        exit = std::min(exit, t2);
        if (enter > exit) return false;
    }
    // enter < 0: the origin is inside (or the box is behind the ray).
    if (enter < 0.0f || enter > maxDistance) return false;

    float sign = enterSpeed > 0.0f ? -1.0f : 1.0f;
    glm::vec3 normal(0.0f);
    if (enterAxis == 1) {
        normal.y = sign;
    } else {
        glm::vec2 axis = enterAxis == 0 ? target.axisX : target.axisZ;
        normal = {axis.x * sign, 0.0f, axis.y * sign};
    }
    hit.point = origin + direction * enter;
    hit.normal = normal;
    hit.distance = enter;
    return true;
}

}  // namespace engine
