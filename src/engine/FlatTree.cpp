#include "engine/FlatTree.h"

#include <box2d/b2_dynamic_tree.h>

#include "engine/ColliderTree.h"

namespace engine {

void FlatTree::Build(const b2DynamicTree& tree, int root) {
    nodes_.clear();
    firstChild_.clear();
    pending_.clear();
    if (root != b2_nullNode) pending_.push_back({root, -1, false});
    // Popped in Query's order: the first child is pushed first, so the
    // second child's whole subtree comes out before it.
    while (!pending_.empty()) {
        const Pending next = pending_.back();
        pending_.pop_back();
        const int index = static_cast<int>(nodes_.size());
        if (next.first) firstChild_[static_cast<std::size_t>(next.parent)] = index;
        const b2TreeNode& node = ColliderTree::NodeOf(tree, next.id);
        Node& copy = nodes_.emplace_back();
        copy.bounds[0] = node.aabb.lowerBound.x;
        copy.bounds[1] = node.aabb.lowerBound.y;
        copy.bounds[2] = -node.aabb.upperBound.x;
        copy.bounds[3] = -node.aabb.upperBound.y;
        firstChild_.push_back(-1);
        if (node.IsLeaf()) {
            copy.collider = ColliderTree::ColliderOf(tree, next.id);
        } else {
            pending_.push_back({node.child1, index, true});
            pending_.push_back({node.child2, index, false});
        }
    }
    // A subtree ends where its first child's does, and that child comes
    // later in the array: filled from the back, every end is known in time.
    for (std::size_t i = nodes_.size(); i-- > 0;) {
        const int first = firstChild_[i];
        nodes_[i].end = first < 0 ? static_cast<int>(i) + 1 : nodes_[static_cast<std::size_t>(first)].end;
    }
}

}  // namespace engine
