#pragma once
// Engine-internal: a copy of a Box2D dynamic tree's nodes laid out in the
// order a depth-first walk meets them, each node followed by its subtree and
// carrying the index just past it. A walk over a box then needs no stack and
// no jumps through the tree's node pool: it reads one array front to back,
// and where a node's bounds miss the box it skips to the node's end.
//
// The order is the one Box2D's own Query walks (the second child's subtree
// before the first's), so ties among equally good leaves resolve the same.
// Kept by ColliderTree, made again after any change to the tree's shape or
// to its fat bounds.

#include <cstddef>
#include <vector>

#include <box2d/b2_collision.h>

#if defined(__SSE__)
#include <xmmintrin.h>
#endif

class b2DynamicTree;

namespace engine {

class BoxCollider;

class FlatTree {
public:
    // Copies the tree under `root` (b2_nullNode: an empty tree), whose
    // leaves hold their colliders as user data. Keeps its buffers, so a
    // tree of a size seen before is copied without allocating.
    void Build(const b2DynamicTree& tree, int root);

    std::size_t size() const { return nodes_.size(); }

    // Calls visit(collider) for every leaf whose fat bounds overlap `box`
    // (touching counts, as in b2TestOverlap) and, when `skip` is given, do
    // not overlap `skip`, in the order Query meets them.
    template <typename Visit>
    void ForEachLeaf(const b2AABB& box, const b2AABB* skip, Visit&& visit) const;

private:
    // Bounds as the walk compares them: the lower corner, then the upper
    // corner negated, so that a node misses a box exactly when one of its
    // four numbers is greater than the box's four (Limits) at the same place.
    struct Node {
        alignas(16) float bounds[4];
        int end = 0;                      // index past this node's subtree
        BoxCollider* collider = nullptr;  // set on leaves only
    };
    struct Limits {
        alignas(16) float v[4];
        explicit Limits(const b2AABB& box)
            : v{box.upperBound.x, box.upperBound.y, -box.lowerBound.x, -box.lowerBound.y} {}
    };
    static bool Misses(const Node& node, const Limits& limits) {
#if defined(__SSE__)
        return _mm_movemask_ps(_mm_cmpgt_ps(_mm_load_ps(node.bounds), _mm_load_ps(limits.v))) != 0;
#else
        return (node.bounds[0] > limits.v[0]) | (node.bounds[1] > limits.v[1]) | (node.bounds[2] > limits.v[2]) |
               (node.bounds[3] > limits.v[3]);
#endif
    }

    struct Pending {
        int id;
        int parent;  // index of the parent's node, or -1
        bool first;  // the parent's first child, whose subtree ends the parent's
    };
    std::vector<Node> nodes_;
    std::vector<int> firstChild_;  // per node: index of its first child (inner nodes)
    std::vector<Pending> pending_;
};

template <typename Visit>
void FlatTree::ForEachLeaf(const b2AABB& box, const b2AABB* skip, Visit&& visit) const {
    const Limits in(box);
    const Limits out(skip ? *skip : box);
    const Node* nodes = nodes_.data();
    const int count = static_cast<int>(nodes_.size());
    for (int i = 0; i < count;) {
        const Node& node = nodes[i];
        if (Misses(node, in)) {
            i = node.end;
            continue;
        }
        ++i;
        if (node.collider && (!skip || Misses(node, out))) visit(node.collider);
    }
}

}  // namespace engine
