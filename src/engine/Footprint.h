#pragma once
// A box as the physics queries see it: an oriented rectangle on the ground
// plane extruded over a height range. The game only ever turns its boxes
// about y, so this keeps the exact shape while every test stays a handful of
// 2D dot products plus one interval in y. Tilt about x or z is dropped.
//
// 2D vectors here are ground-plane coordinates: .x is world x, .y is world z.
//
// The functions below are pure geometry; they never touch the scene.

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
    static Footprint FromBox(const glm::vec3& center, const glm::vec3& halfExtents, const glm::quat& orientation);

    // Smallest axis-aligned ground rectangle holding the footprint.
    glm::vec2 boundsMin() const { return center - boundsExtents(); }
    glm::vec2 boundsMax() const { return center + boundsExtents(); }
    glm::vec2 boundsExtents() const { return glm::abs(axisX) * halfExtents.x + glm::abs(axisZ) * halfExtents.y; }
};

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

// The distance alone, or a negative value when SweepFootprint would report
// nothing: cheaper, for picking the nearest of many targets.
float SweepDistance(const Footprint& moving, const glm::vec3& direction, float maxDistance, const Footprint& target);

// The first point where the ray enters `target` within `maxDistance`. A ray
// that starts inside the box does not meet it.
bool RaycastFootprint(const glm::vec3& origin, const glm::vec3& direction, float maxDistance,
                      const Footprint& target, RaycastHit& hit);

}  // namespace engine
