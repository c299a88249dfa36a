#include "engine/Physics.h"

#include <algorithm>
#include <cmath>

#include "engine/BoxCollider.h"
#include "engine/ColliderTree.h"
#include "engine/Footprint.h"
#include "engine/GameObject.h"

namespace engine {
namespace {

// Stands in for an unbounded distance: far beyond any level, short enough
// that fractions along the broad-phase segment keep their precision.
constexpr float kLongestQuery = 1.0e5f;

float Reach(float maxDistance) {
    // NaN and negative distances meet nothing.
    if (!(maxDistance >= 0.0f)) return -1.0f;
    return std::min(maxDistance, kLongestQuery);
}

bool OnLayer(const BoxCollider& collider, int layerMask) {
    int layer = collider.gameObject().layer();
    if (layer < 0 || layer >= 32) return false;
    return ((static_cast<unsigned>(layerMask) >> layer) & 1u) != 0;
}

b2AABB MakeAabb(glm::vec2 lo, glm::vec2 hi) {
    b2AABB box;
    box.lowerBound.Set(lo.x, lo.y);
    box.upperBound.Set(hi.x, hi.y);
    return box;
}

struct RayQuery {
    const b2DynamicTree& tree;
    int layerMask;
    glm::vec3 origin, direction;
    float segmentStart, segmentLength;  // distances where the tree's segment begins, and its length
    float best;
    RaycastHit* hit;
    bool found = false;

    // Returns the new best distance, or a negative value when nothing closer was met.
    float Test(int proxy) {
        BoxCollider* collider = ColliderTree::ColliderOf(tree, proxy);
        RaycastHit candidate;
        if (!RaycastFootprint(origin, direction, best, ColliderTree::FootprintOf(*collider), candidate)) return -1.0f;
        if (found && candidate.distance >= best) return -1.0f;
        // The layer lives on the object, a pointer further away: read it last.
        if (!OnLayer(*collider, layerMask)) return -1.0f;
        best = candidate.distance;
        *hit = candidate;
        hit->collider = collider;
        found = true;
        return best;
    }

    float RayCastCallback(const b2RayCastInput& input, int proxy) {
        float distance = Test(proxy);
        // The tree clips its segment to the returned fraction; the 2D segment
        // is the ground shadow of the 3D one, so fractions agree.
        if (distance < 0.0f) return input.maxFraction;
        return std::max(0.0f, (distance - segmentStart) / segmentLength);
    }
    bool QueryCallback(int proxy) {
        Test(proxy);
        return true;
    }
};

struct SweepQuery {
    const b2DynamicTree& tree;
    int layerMask;
    const Footprint& moving;
    glm::vec3 direction;
    glm::vec2 boundsCenter, boundsExtents;  // of the moving box at the start
    float windowStart;                      // earlier contacts were seen by an earlier pass
    float best;
    BoxCollider* nearest = nullptr;

    // An exact sweep of the two ground bounds: the fat box can only be met
    // inside the time window where both axes overlap.
    bool MayMeet(const b2AABB& fat) const {
        float enter = windowStart, exit = best;
        const float gap[2] = {0.5f * (fat.lowerBound.x + fat.upperBound.x) - boundsCenter.x,
                              0.5f * (fat.lowerBound.y + fat.upperBound.y) - boundsCenter.y};
        const float reachOf[2] = {0.5f * (fat.upperBound.x - fat.lowerBound.x) + boundsExtents.x,
                                  0.5f * (fat.upperBound.y - fat.lowerBound.y) + boundsExtents.y};
        const float speed[2] = {direction.x, direction.z};
        for (int k = 0; k < 2; ++k) {
            if (speed[k] == 0.0f) {
                if (std::fabs(gap[k]) > reachOf[k]) return false;
                continue;
            }
            float t1 = (gap[k] - reachOf[k]) / speed[k], t2 = (gap[k] + reachOf[k]) / speed[k];
            if (t1 > t2) std::swap(t1, t2);
            enter = std::max(enter, t1);
            exit = std::min(exit, t2);
            if (enter > exit) return false;
        }
        return true;
    }

    bool QueryCallback(int proxy) {
        if (!MayMeet(tree.GetFatAABB(proxy))) return true;
        BoxCollider* collider = ColliderTree::ColliderOf(tree, proxy);
        float distance = SweepDistance(moving, direction, best, ColliderTree::FootprintOf(*collider));
        if (distance < 0.0f || (nearest && distance >= best)) return true;
        if (!OnLayer(*collider, layerMask)) return true;
        best = distance;
        nearest = collider;
        return true;
    }
};

struct OverlapQuery {
    const b2DynamicTree& tree;
    int layerMask;
    const Footprint& box;
    std::span<BoxCollider*> results;
    int count = 0;

    bool QueryCallback(int proxy) {
        BoxCollider* collider = ColliderTree::ColliderOf(tree, proxy);
        if (!OnLayer(*collider, layerMask) || !FootprintsOverlap(box, ColliderTree::FootprintOf(*collider))) return true;
        results[static_cast<std::size_t>(count++)] = collider;
        return static_cast<std::size_t>(count) < results.size();
    }
};

}  // namespace

bool Physics::Raycast(const Ray& ray, float maxDistance, int layerMask, RaycastHit& hit) {
    float reach = Reach(maxDistance);
    glm::vec3 direction = ray.direction();
    if (reach < 0.0f || direction == glm::vec3(0.0f)) return false;
    ColliderTree& colliders = ColliderTree::Instance();
    colliders.Sync();
    if (colliders.colliders().empty()) return false;

    // Only the stretch of the ray inside the boxes' height band can meet
    // anything. A tap ray falls steeply from the camera: clipped to the band
    // its ground shadow is a fraction of a unit instead of the whole ray's.
    // The band is padded so that rounding cannot clip a hit on a flat box.
    const float low = colliders.heightMin() - 1e-4f, high = colliders.heightMax() + 1e-4f;
    float enter = 0.0f, exit = reach;
    if (direction.y != 0.0f) {
        float t1 = (low - ray.origin().y) / direction.y;
        float t2 = (high - ray.origin().y) / direction.y;
        if (t1 > t2) std::swap(t1, t2);
        enter = std::max(enter, t1);
        exit = std::min(exit, t2);
    } else if (ray.origin().y < low || ray.origin().y > high) {
        return false;
    }
    if (enter > exit) return false;

    RayQuery query{colliders.tree(), layerMask, ray.origin(), direction, enter, reach - enter, exit, &hit};
    glm::vec3 first = ray.GetPoint(enter), last = ray.GetPoint(exit);
    b2Vec2 from(first.x, first.z), to(last.x, last.z);
    if ((to - from).LengthSquared() > 1e-8f) {
        glm::vec3 end = ray.GetPoint(reach);
        b2RayCastInput input;
        input.p1 = from;
        input.p2 = b2Vec2(end.x, end.z);
        input.maxFraction = (exit - enter) / (reach - enter);
        colliders.tree().RayCast(&query, input);
    } else {
        // A (nearly) vertical ray has no ground segment for the tree to walk:
        // every box whose bounds hold its ground point is a candidate.
        glm::vec2 lo(std::min(from.x, to.x), std::min(from.y, to.y));
        glm::vec2 hi(std::max(from.x, to.x), std::max(from.y, to.y));
        colliders.tree().Query(&query, MakeAabb(lo, hi));
    }
    return query.found;
}

bool Physics::Raycast(const Ray& ray, RaycastHit& hit, float maxDistance, int layerMask) {
    return Raycast(ray, maxDistance, layerMask, hit);
}

bool Physics::BoxCast(const glm::vec3& center, const glm::vec3& halfExtents, const glm::vec3& direction,
                      RaycastHit& hit, const glm::quat& orientation, float maxDistance, int layerMask) {
    float reach = Reach(maxDistance);
    float length = glm::length(direction);
    if (reach < 0.0f || !(length > 0.0f)) return false;
    glm::vec3 unit = direction / length;
    ColliderTree& colliders = ColliderTree::Instance();
    colliders.Sync();

    Footprint moving = Footprint::FromBox(center, halfExtents, orientation);
    glm::vec2 extents = moving.boundsExtents();
    glm::vec2 ground(unit.x, unit.z);
    SweepQuery query{colliders.tree(), layerMask, moving, unit, moving.center, extents, 0.0f, reach};

    // The path is walked in legs about as long as the box: one box over the
    // whole path would take in every collider beside a long diagonal, while
    // in a crowded lot the first leg usually already holds the nearest hit.
    // A box first met beyond a leg's end lies in the bounds of a later leg,
    // so stopping once the best hit falls inside the walked legs is exact.
    float leg = std::max(2.0f * std::max(extents.x, extents.y), 1.0f);
    for (float start = 0.0f; start < reach;) {
        float end = std::min(reach, start + leg);
        glm::vec2 a = moving.center + ground * start, b = moving.center + ground * end;
        query.windowStart = std::max(0.0f, start - 0.01f);
        colliders.tree().Query(&query, MakeAabb(glm::min(a, b) - extents, glm::max(a, b) + extents));
        if (query.nearest && query.best <= end) break;
        start = end;
    }
    if (!query.nearest) return false;
    // Only the winner needs its contact point and normal.
    SweepFootprint(moving, unit, reach, ColliderTree::FootprintOf(*query.nearest), hit);
    hit.collider = query.nearest;
    return true;
}

int Physics::OverlapBoxNonAlloc(const glm::vec3& center, const glm::vec3& halfExtents,
                                std::span<BoxCollider*> results, const glm::quat& orientation, int layerMask) {
    if (results.empty()) return 0;
    ColliderTree& colliders = ColliderTree::Instance();
    colliders.Sync();
    Footprint box = Footprint::FromBox(center, halfExtents, orientation);
    OverlapQuery query{colliders.tree(), layerMask, box, results};
    colliders.tree().Query(&query, MakeAabb(box.boundsMin(), box.boundsMax()));
    return query.count;
}

std::vector<BoxCollider*> Physics::OverlapBox(const glm::vec3& center, const glm::vec3& halfExtents,
                                              const glm::quat& orientation, int layerMask) {
    // Sized by the live count so one pass always has room for every result.
    std::vector<BoxCollider*> found(ColliderTree::Instance().colliders().size());
    int count = OverlapBoxNonAlloc(center, halfExtents, found, orientation, layerMask);
    found.resize(static_cast<std::size_t>(count));
    return found;
}

}  // namespace engine
