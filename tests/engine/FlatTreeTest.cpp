#include <random>
#include <vector>

#include <box2d/b2_dynamic_tree.h>
#include <gtest/gtest.h>

#include "engine/FlatTree.h"

namespace {

using engine::BoxCollider;
using engine::FlatTree;

struct Recorder {
    const b2DynamicTree& tree;
    std::vector<BoxCollider*> met;
    bool QueryCallback(int proxy) {
        met.push_back(static_cast<BoxCollider*>(tree.GetUserData(proxy)));
        return true;
    }
};

std::vector<BoxCollider*> FlatWalk(const FlatTree& flat, const b2AABB& box) {
    std::vector<BoxCollider*> met;
    const auto& nodes = flat.nodes();
    for (std::size_t i = 0; i < nodes.size();) {
        if (!b2TestOverlap(nodes[i].bounds, box)) {
            i = static_cast<std::size_t>(nodes[i].end);
            continue;
        }
        if (nodes[i].collider) met.push_back(nodes[i].collider);
        ++i;
    }
    return met;
}

int RootOf(const b2DynamicTree& tree, int proxy) {
    const auto* node = reinterpret_cast<const b2TreeNode*>(&tree.GetFatAABB(proxy));
    while (node->parent != b2_nullNode) {
        proxy = node->parent;
        node = reinterpret_cast<const b2TreeNode*>(&tree.GetFatAABB(proxy));
    }
    return proxy;
}

// The sweep's ties go to the first of equally near boxes a walk meets, so
// the flat copy must meet exactly the leaves Box2D's Query meets, in its
// order, and stay so as the tree rebalances under moves and removals.
TEST(FlatTreeTest, WalksTheLeavesQueryMeetsInQuerysOrder) {
    std::mt19937 random(7);
    std::uniform_real_distribution<float> place(-20, 20), size(0.2f, 3);
    // The walk only hands back what the leaves hold: distinct addresses
    // stand in for colliders, never read through.
    std::vector<int> tokens(150);
    b2DynamicTree tree;
    std::vector<int> proxies;
    auto box = [&] {
        b2AABB b;
        b.lowerBound.Set(place(random), place(random));
        b.upperBound = b.lowerBound + b2Vec2(size(random), size(random));
        return b;
    };
    for (int& token : tokens) proxies.push_back(tree.CreateProxy(box(), &token));

    FlatTree flat;
    flat.Build(tree, b2_nullNode);
    EXPECT_TRUE(flat.nodes().empty());
    for (int round = 0; round < 20; ++round) {
        SCOPED_TRACE(round);
        flat.Build(tree, RootOf(tree, proxies.front()));
        EXPECT_EQ(flat.nodes().size(), 2 * proxies.size() - 1);
        for (int q = 0; q < 30; ++q) {
            const b2AABB query = q == 0 ? flat.nodes().front().bounds : box();
            Recorder expected{tree, {}};
            tree.Query(&expected, query);
            EXPECT_EQ(FlatWalk(flat, query), expected.met);
        }
        // Reshape the tree: moves past the fat bounds, and a removal.
        for (int k = 0; k < 10; ++k) tree.MoveProxy(proxies[random() % proxies.size()], box(), b2Vec2(0, 0));
        if (proxies.size() > 2) {
            tree.DestroyProxy(proxies.back());
            proxies.pop_back();
        }
    }
}

}  // namespace
