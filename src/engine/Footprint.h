#pragma once
// A box as the physics queries see it: an oriented rectangle on the ground
// plane extruded over a height range. The game only ever turns its boxes
// about y, so this keeps the exact shape while every test stays a handful of
// 2D dot products plus one interval in y. Tilt about x or z is dropped.
//
// 2D vectors here are ground-plane coordinates: .x is world x, .y is world z.
//
// The functions below are pure geometry; they never touch the scene.

#include <cmath>

#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

#include "engine/RaycastHit.h"

namespace engine {

struct Footprint {
    glm::vec2 center{0.0f};
    glm::vec2 axisX{1.0f, 0.0f};      // unit: the box's local +x on the ground
    glm::vec2 axisZ{0.0f, 1.0f};      // unit: the box's local +z (forward)
    glm::vec2 halfExtents{0.0f};      // along axisX and axisZ
    float yMin = 0.0f, yMax = 0.0f;

    // The box centred at `center` with `halfExtents`, turned by the yaw of
    // `orientation`.
    // Inline: the collider tree makes one per moved box on every query.
    static Footprint FromBox(const glm::vec3& center, const glm::vec3& halfExtents, const glm::quat& orientation);

    // Smallest axis-aligned ground rectangle holding the footprint.
    glm::vec2 boundsMin() const { return center - boundsExtents(); }
    glm::vec2 boundsMax() const { return center + boundsExtents(); }
    glm::vec2 boundsExtents() const {
        // std::fabs, not glm::abs: glm's compares and branches on every component.
        return {std::fabs(axisX.x) * halfExtents.x + std::fabs(axisZ.x) * halfExtents.y,
                std::fabs(axisX.y) * halfExtents.x + std::fabs(axisZ.y) * halfExtents.y};
    }

    // The yaw of a box whose forward points straight up or down.
    static glm::vec2 PitchedForward(const glm::quat& orientation);
};

inline Footprint Footprint::FromBox(const glm::vec3& center, const glm::vec3& halfExtents,
                                    const glm::quat& orientation) {
    Footprint f;
    f.center = {center.x, center.z};
    // The ground shadow of orientation * (0, 0, 1), written out: the same
    // products glm forms for that rotation, without the terms a zero kills.
    const glm::quat& q = orientation;
    const glm::vec2 forward((q.y * q.w + q.z * q.x) * 2.0f, 1.0f + (-(q.x * q.x) - q.y * q.y) * 2.0f);
    const float length = glm::length(forward);
    f.axisZ = length > 1e-6f ? forward / length : PitchedForward(orientation);
    // Yaw keeps the frame right-handed: +z turns toward +x as it turns.
    f.axisX = {f.axisZ.y, -f.axisZ.x};
    f.halfExtents = {std::fabs(halfExtents.x), std::fabs(halfExtents.z)};
    const float halfHeight = std::fabs(halfExtents.y);
    f.yMin = center.y - halfHeight;
    f.yMax = center.y + halfHeight;
    return f;
}

// True when the two boxes share a point; touching counts.
bool FootprintsOverlap(const Footprint& a, const Footprint& b);

// Sweeps `moving` along the unit `direction` for at most `maxDistance` and
// reports the first contact with `target` (hit.collider is left alone).
// A target that touches or overlaps `moving` where the sweep starts is never
// reported, however deep the overlap: the caster's own box is always such a
// target. The distance is exact, found by a separating-axis sweep over the
// five face directions of the two prisms.
bool SweepFootprint(const Footprint& moving, const glm::vec3& direction, float maxDistance,
                    const Footprint& target, RaycastHit& hit);

// Where a sweep enters a target: its distance (negative when SweepFootprint
// would report nothing) and the face it crosses. Cheaper than the whole
// contact, for picking the nearest of many targets; SweepContact then makes
// the contact of the one picked without sweeping it again.
struct SweepEntry {
    float distance = -1.0f;
    int axis = -1;
    float speed = 0.0f;  // the closing speed on that axis
};
SweepEntry SweepEntryOf(const Footprint& moving, const glm::vec3& direction, float maxDistance,
                        const Footprint& target);
// The contact SweepFootprint reports, from the entry SweepEntryOf gave for
// the same boxes and direction (found; any maxDistance).
void SweepContact(const Footprint& moving, const glm::vec3& direction, const Footprint& target,
                  const SweepEntry& entry, RaycastHit& hit);

// The distance alone, or a negative value when SweepFootprint would report
// nothing.
float SweepDistance(const Footprint& moving, const glm::vec3& direction, float maxDistance, const Footprint& target);

// The first point where the ray enters `target` within `maxDistance`. A ray
// that starts inside the box does not meet it.
bool RaycastFootprint(const glm::vec3& origin, const glm::vec3& direction, float maxDistance,
                      const Footprint& target, RaycastHit& hit);

}  // namespace engine
