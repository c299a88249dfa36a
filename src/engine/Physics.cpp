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
    return std::fmin(maxDistance, kLongestQuery);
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
    float reach;
    float best;
    RaycastHit* hit;
    bool found = false;

    // Returns the new best distance, or a negative value when nothing closer was met.
    float Test(int proxy) {
        BoxCollider* collider = ColliderTree::ColliderOf(tree, proxy);
        if (!OnLayer(*collider, layerMask)) return -1.0f;
        RaycastHit candidate;
        if (!RaycastFootprint(origin, direction, best, ColliderTree::FootprintOf(*collider), candidate)) return -1.0f;
        if (found && candidate.distance >= best) return -1.0f;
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
        return distance < 0.0f ? input.maxFraction : distance / reach;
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
    float best;
    RaycastHit* hit;
    bool found = false;

    // An exact sweep of the two ground bounds: the fat box can only be met
    // inside the time window where both axes overlap.
    bool MayMeet(const b2AABB& fat) const {
        float enter = 0.0f, exit = best;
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
            enter = std::fmax(enter, t1);
            exit = std::fmin(exit, t2);
            if (enter > exit) return false;
        }
        return true;
    }

    bool QueryCallback(int proxy) {
        BoxCollider* collider = ColliderTree::ColliderOf(tree, proxy);
        if (!OnLayer(*collider, layerMask) || !MayMeet(tree.GetFatAABB(proxy))) return true;
        RaycastHit candidate;
        if (!SweepFootprint(moving, direction, best, ColliderTree::FootprintOf(*collider), candidate)) return true;
        if (found && candidate.distance >= best) return true;
        best = candidate.distance;
        *hit = candidate;
        hit->collider = collider;
        found = true;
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

    RayQuery query{colliders.tree(), layerMask, ray.origin(), direction, reach, reach, &hit};
    b2Vec2 from(ray.origin().x, ray.origin().z);
    b2Vec2 to(from.x + direction.x * reach, from.y + direction.z * reach);
    if ((to - from).LengthSquared() > 1e-8f) {
        b2RayCastInput input;
        input.p1 = from;
        input.p2 = to;
        input.maxFraction = 1.0f;
        colliders.tree().RayCast(&query, input);
    } else {
        // A (nearly) vertical ray has no ground segment for the tree to walk:
        // every box whose bounds hold its ground point is a candidate.
        glm::vec2 lo(std::fmin(from.x, to.x), std::fmin(from.y, to.y));
        glm::vec2 hi(std::fmax(from.x, to.x), std::fmax(from.y, to.y));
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
    glm::vec2 travel = glm::vec2(unit.x, unit.z) * reach;
    glm::vec2 lo = glm::min(moving.center, moving.center + travel) - extents;
    glm::vec2 hi = glm::max(moving.center, moving.center + travel) + extents;

    SweepQuery query{colliders.tree(), layerMask, moving, unit, moving.center, extents, reach, &hit};
    colliders.tree().Query(&query, MakeAabb(lo, hi));
    return query.found;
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
