#pragma once
// Engine-internal: the live box colliders, their cached world footprints and
// a Box2D dynamic tree over the footprints' ground bounds. Physics builds its
// queries on this; nothing else should need it.
//
// Colliders join in OnEnable and leave in OnDisable, so the tree only ever
// holds what a query may meet. World poses are cached: Sync() runs before
// every query and refreshes the colliders whose transform chain (or own
// centre or size) changed since the last query, so a query made right after a
// move in the same frame sees the move. Its cost follows what moved: every
// transform with live colliders on or under it reports its changes (Moved),
// and Sync walks only those transforms' collider-holding subtrees. Objects
// without colliders (walking passengers, tweened UI) cost it nothing.

#include <cstdint>
#include <vector>

#include <box2d/b2_dynamic_tree.h>

#include "engine/BoxCollider.h"
#include "engine/FlatTree.h"
#include "engine/Footprint.h"

namespace engine {

class Transform;

class ColliderTree {
public:
    static ColliderTree& Instance();

    void Add(BoxCollider& collider);
    void Remove(BoxCollider& collider);
    void ShapeChanged(BoxCollider& collider);
    // From Transform: `transform` changed and has colliders on or under it.
    void Moved(Transform& transform);
    void ForgetMoved(Transform& transform);

    void Sync();

    const b2DynamicTree& tree() const { return tree_; }
    // The tree laid out for walks that prune on more than Query's one box,
    // as of the last Sync().
    const FlatTree& flat();
    // Box2D keeps its nodes to itself, but a node's fat bounds are its first
    // member, so the public bounds of any node id lead to the whole node.
    static const b2TreeNode& NodeOf(const b2DynamicTree& tree, int id) {
        return *reinterpret_cast<const b2TreeNode*>(&tree.GetFatAABB(id));
    }
    // Every live box lies within these heights (the band may be loose: it
    // only grows until the tree empties).
    float heightMin() const { return heightMin_; }
    float heightMax() const { return heightMax_; }
    const std::vector<BoxCollider*>& colliders() const { return colliders_; }
    static BoxCollider* ColliderOf(const b2DynamicTree& tree, int proxy) {
        return static_cast<BoxCollider*>(tree.GetUserData(proxy));
    }
    // The footprint as of the last Sync(). Inline: a walk asks it of every
    // leaf it meets, and a call there would cost the walk its registers.
    static const Footprint& FootprintOf(const BoxCollider& collider) { return collider.cached_; }

private:
    ColliderTree() = default;
    int root() const;
    void Refresh(BoxCollider& collider, std::uint64_t stamp);
    void Recompute(BoxCollider& collider);
    void Place(BoxCollider& collider, const b2AABB& bounds);

    // The pose that a cached footprint's turn and size were made for: while
    // the object keeps its own turn and scale and nothing above it changes,
    // only the centre and height band follow a move. Kept here, beside the
    // list, rather than on the collider, which every scan of colliders reads.
    struct Turn {
        bool valid = false;
        const Transform* parent = nullptr;
        std::uint64_t parentStamp = 0;
        glm::quat rotation{1, 0, 0, 0};  // the object's local turn and scale
        glm::vec3 scale{1.0f};
        glm::vec3 offset{0.0f};  // the collider's centre turned and scaled, as TransformPoint forms it
        float halfHeight = 0.0f;
        glm::vec2 groundExtents{0.0f};  // the footprint's boundsExtents()
    };
    void RefreshUnder(Transform& transform);
    void Widen(const Footprint& footprint);

    b2DynamicTree tree_;
    std::vector<BoxCollider*> colliders_;
    std::vector<Turn> turns_;  // one per collider, at its slot
    std::vector<Transform*> moved_;
    std::vector<BoxCollider*> reshaped_;
    float heightMin_ = 0.0f, heightMax_ = 0.0f;
    // Every create, destroy or move may rebalance the tree or change its fat
    // bounds; the flat copy is made again before the next walk.
    FlatTree flat_;
    bool flatKnown_ = true;
};

}  // namespace engine
