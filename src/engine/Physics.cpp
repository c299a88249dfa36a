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

// Rounding allowance for the conservative tests below: they only ever drop
// what the exact tests would drop too, so a box within this of the path (in
// units of the sizes and positions involved) always goes on to them.
constexpr float kSlack = 1e-5f;

// The sweep in the ground frame of its own path: `along` is the ground
// direction, `lane` its normal. The moving box keeps its offset across the
// lane for the whole sweep and advances `groundSpeed` along per unit of
// distance, so a box that lies wholly beside the lane, behind the start or
// beyond the best hit so far cannot be met.
struct PathFrame {
    bool valid = false;  // false for a (nearly) vertical sweep: no ground direction
    glm::vec2 along{0.0f}, lane{0.0f};
    float groundSpeed = 0.0f;
    float alongStart = 0.0f, laneOffset = 0.0f;  // of the moving box's centre
    float alongReach = 0.0f, laneReach = 0.0f;   // the moving box's radii on the two axes

    PathFrame(const Footprint& moving, const glm::vec3& direction) {
        const glm::vec2 ground(direction.x, direction.z);
        groundSpeed = glm::length(ground);
        if (!(groundSpeed > 1e-6f)) return;
        valid = true;
        along = ground / groundSpeed;
        lane = {-along.y, along.x};
        alongStart = glm::dot(along, moving.center);
        laneOffset = glm::dot(lane, moving.center);
        alongReach = RadiusOn(moving, along);
        laneReach = RadiusOn(moving, lane);
    }

    static float RadiusOn(const Footprint& f, const glm::vec2& n) {
        return f.halfExtents.x * std::fabs(glm::dot(f.axisX, n)) + f.halfExtents.y * std::fabs(glm::dot(f.axisZ, n));
    }

    // Whether a shape at `center` with radii `alongRadius` / `laneRadius` on
    // the two axes may meet the moving box between distances `from` and
    // `to`, give or take `slack`.
    bool MayMeet(const glm::vec2& center, float alongRadius, float laneRadius, float from, float to,
                 float slack) const {
        if (std::fabs(glm::dot(lane, center) - laneOffset) - laneRadius - laneReach > slack) return false;
        const float ahead = glm::dot(along, center) - alongStart, reachAlong = alongRadius + alongReach;
        return ahead + reachAlong >= groundSpeed * from - slack && ahead - reachAlong <= groundSpeed * to + slack;
    }
};

struct SweepQuery {
    int layerMask;
    const Footprint& moving;
    glm::vec3 direction;
    PathFrame path;
    float best;
    float slackBase = 1.0f + moving.halfExtents.x + moving.halfExtents.y;
    bool hasPrevious = false;
    b2AABB previous{};  // the bounds the previous pass walked
    BoxCollider* nearest = nullptr;
    SweepEntry nearestEntry{};  // where the sweep enters it

    // Boxes that overlap the moving one where it starts are never met, and
    // in a crowded lot they are most of what the path's bounds take in. The
    // exact sweep settles them only after setting up all five axes; this
    // asks the four ground axes alone whether the overlap is deeper than
    // their rounding, in which case the exact test finds it on every axis.
    //
    // Footprints keep square frames (axisX is axisZ turned a quarter), so of
    // the four cosines between two frames two are equal to the other two.
    bool OverlapsAtStart(const Footprint& target, const glm::vec2& gap, float slack) const {
        const float heightGap = 0.5f * (target.yMin + target.yMax) - 0.5f * (moving.yMin + moving.yMax);
        const float heightReach = 0.5f * (target.yMax - target.yMin) + 0.5f * (moving.yMax - moving.yMin);
        if (std::fabs(heightGap) > heightReach) return false;
        const glm::vec2& m = moving.halfExtents;
        const glm::vec2& t = target.halfExtents;
        const float square = std::fabs(glm::dot(moving.axisZ, target.axisZ));  // also axisX with axisX
        const float across = std::fabs(glm::dot(moving.axisZ, target.axisX));  // also axisX with axisZ
        return std::fabs(glm::dot(gap, moving.axisX)) < m.x + t.x * square + t.y * across - slack &&
               std::fabs(glm::dot(gap, moving.axisZ)) < m.y + t.x * across + t.y * square - slack &&
               std::fabs(glm::dot(gap, target.axisX)) < t.x + m.x * square + m.y * across - slack &&
               std::fabs(glm::dot(gap, target.axisZ)) < t.y + m.x * across + m.y * square - slack;
    }

    // False only for a box the exact sweep would not report, or would not
    // report nearer than the best so far. The path comes first: it costs
    // half as much, and in a crowded lot it settles half the boxes the
    // overlap would.
    bool MayImprove(const Footprint& target) const {
        const glm::vec2 gap = target.center - moving.center;
        const float slack = kSlack * (slackBase + best + std::fabs(gap.x) + std::fabs(gap.y) + target.halfExtents.x +
                                      target.halfExtents.y);
        if (path.valid) {
            // Square frames again: the target's radius across the lane
            // takes the same two cosines as its radius along it, swapped.
            const float alongX = std::fabs(glm::dot(target.axisX, path.along));
            const float alongZ = std::fabs(glm::dot(target.axisZ, path.along));
            const glm::vec2& t = target.halfExtents;
            if (!path.MayMeet(target.center, t.x * alongX + t.y * alongZ, t.x * alongZ + t.y * alongX, 0.0f, best, slack))
                return false;
        }
        return !OverlapsAtStart(target, gap, slack);
    }

    void Visit(BoxCollider* collider) {
        const Footprint& target = ColliderTree::FootprintOf(*collider);
        if (!MayImprove(target)) return;
        const SweepEntry entry = SweepEntryOf(moving, direction, best, target);
        if (entry.distance < 0.0f || (nearest && entry.distance >= best)) return;
        if (!OnLayer(*collider, layerMask)) return;
        best = entry.distance;
        nearest = collider;
        nearestEntry = entry;
    }

    // Visits the leaves whose fat bounds overlap `box` in the order Box2D's
    // Query would (so that among equally near hits the same one wins).
    // Subtrees that overlap the box but lie beside the path are rare enough
    // in a leg as short as these that testing every inner node for them
    // costs more than the leaves it saves.
    void Walk(const FlatTree& flat, const b2AABB& box) {
        // A box the previous pass took in was tested there against a best
        // distance no shorter than now's: it cannot win now.
        flat.ForEachLeaf(box, hasPrevious ? &previous : nullptr, [this](BoxCollider* collider) { Visit(collider); });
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
    SweepQuery query{layerMask, moving, unit, PathFrame(moving, unit), reach};
    const FlatTree& flat = colliders.flat();

    // The path is walked in legs about as long as the box: one box over the
    // whole path would take in every collider beside a long diagonal, while
    // in a crowded lot the first leg usually already holds the nearest hit.
    // A box first met beyond a leg's end lies in the bounds of a later leg,
    // so stopping once the best hit falls inside the walked legs is exact.
    float leg = std::max(2.0f * std::max(extents.x, extents.y), 1.0f);
    for (float start = 0.0f; start < reach;) {
        float end = std::min(reach, start + leg);
        glm::vec2 a = moving.center + ground * start, b = moving.center + ground * end;
        const b2AABB legBounds = MakeAabb(glm::min(a, b) - extents, glm::max(a, b) + extents);
        query.Walk(flat, legBounds);
        if (query.nearest && query.best <= end) break;
        query.previous = legBounds;
        query.hasPrevious = true;
        start = end;
    }
    if (!query.nearest) return false;
    // Only the winner needs its contact point and normal, made from the
    // entry its sweep found (the same one a sweep over the whole reach finds).
    SweepContact(moving, unit, ColliderTree::FootprintOf(*query.nearest), query.nearestEntry, hit);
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
