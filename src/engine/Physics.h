#pragma once
// Scene queries against the live box colliders: those whose component is
// enabled on an active object, on a layer in the query's mask. Every query
// sees the transforms as they are at the moment of the call.
//
// Broad phase: a Box2D dynamic tree over the colliders' ground bounds.
// Narrow phase: exact tests on the colliders' footprints (Footprint.h), so
// reported distances carry no collision skin.

#include <limits>
#include <span>
#include <vector>

#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

#include "engine/Ray.h"
#include "engine/RaycastHit.h"

namespace engine {

class BoxCollider;

class Physics {
public:
    static constexpr int AllLayers = ~0;
    static constexpr int IgnoreRaycastLayer = 2;
    static constexpr int DefaultRaycastLayers = ~(1 << IgnoreRaycastLayer);
    static constexpr float Infinity = std::numeric_limits<float>::infinity();

    // The nearest collider the ray enters within `maxDistance`. Colliders
    // that contain the ray's origin are not met.
    static bool Raycast(const Ray& ray, float maxDistance, int layerMask, RaycastHit& hit);
    static bool Raycast(const Ray& ray, RaycastHit& hit, float maxDistance = Infinity,
                        int layerMask = DefaultRaycastLayers);

    // Sweeps the box (centre, half extents, orientation) along `direction`
    // (normalised here) for at most `maxDistance` and reports the nearest
    // collider it runs into. Colliders that already touch or overlap the box
    // where it starts are not reported, however deep the overlap; the sweep
    // looks past them.
    static bool BoxCast(const glm::vec3& center, const glm::vec3& halfExtents, const glm::vec3& direction,
                        RaycastHit& hit, const glm::quat& orientation = glm::quat(1, 0, 0, 0),
                        float maxDistance = Infinity, int layerMask = DefaultRaycastLayers);

    // Writes the colliders that touch or overlap the box into `results`, at
    // most results.size() of them, and returns how many it wrote. Allocates
    // nothing. Which ones fill a short buffer follows the tree's order,
    // which is the same from run to run.
    static int OverlapBoxNonAlloc(const glm::vec3& center, const glm::vec3& halfExtents,
                                  std::span<BoxCollider*> results,
                                  const glm::quat& orientation = glm::quat(1, 0, 0, 0), int layerMask = AllLayers);
    static std::vector<BoxCollider*> OverlapBox(const glm::vec3& center, const glm::vec3& halfExtents,
                                                const glm::quat& orientation = glm::quat(1, 0, 0, 0),
                                                int layerMask = AllLayers);
};

}  // namespace engine
