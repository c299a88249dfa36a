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

#include <vector>

#include <box2d/b2_collision.h>

class b2DynamicTree;

namespace engine {

class BoxCollider;

class FlatTree {
public:
    struct Node {
        b2AABB bounds;                    // the tree node's fat bounds
        int end = 0;                      // index past this node's subtree
        BoxCollider* collider = nullptr;  // set on leaves only
    };

    // Copies the tree under `root` (b2_nullNode: an empty tree), whose
    // leaves hold their colliders as user data. Keeps its buffers, so a
    // tree of a size seen before is copied without allocating.
    void Build(const b2DynamicTree& tree, int root);

    const std::vector<Node>& nodes() const { return nodes_; }

private:
    struct Pending {
        int id;
        int parent;  // index of the parent's node, or -1
        bool first;  // the parent's first child, whose subtree ends the parent's
    };
    std::vector<Node> nodes_;
    std::vector<int> firstChild_;  // per node: index of its first child (inner nodes)
    std::vector<Pending> pending_;
};

}  // namespace engine
