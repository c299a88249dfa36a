#include <random>
#include <vector>

#include <box2d/b2_dynamic_tree.h>
#include <gtest/gtest.h>

#include "engine/FlatTree.h"

namespace flat_tree_test {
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

std::vector<BoxCollider*> FlatWalk(const FlatTree& flat, const b2AABB& box, const b2AABB* skip = nullptr) {
    std::vector<BoxCollider*> met;
    flat.ForEachLeaf(box, skip, [&](BoxCollider* collider) { met.push_back(collider); });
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
// order, and stay so as the tree rebalances under moves and removals. A
// skipped box drops exactly the leaves that overlap it, touching included.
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
    EXPECT_EQ(flat.size(), 0u);
    EXPECT_TRUE(FlatWalk(flat, box()).empty());
    for (int round = 0; round < 20; ++round) {
        SCOPED_TRACE(round);
        flat.Build(tree, RootOf(tree, proxies.front()));
        EXPECT_EQ(flat.size(), 2 * proxies.size() - 1);
        for (int q = 0; q < 30; ++q) {
            // Now and then exactly a leaf's fat bounds: every leaf touching
            // them counts.
            const b2AABB query = q % 10 == 0 ? tree.GetFatAABB(proxies[random() % proxies.size()]) : box();
            Recorder expected{tree, {}};
            tree.Query(&expected, query);
            EXPECT_EQ(FlatWalk(flat, query), expected.met);

            const b2AABB skip = q % 3 == 0 ? query : box();
            std::vector<BoxCollider*> kept;
            for (BoxCollider* collider : expected.met) {
                const int proxy = proxies[static_cast<std::size_t>(reinterpret_cast<int*>(collider) - tokens.data())];
                if (!b2TestOverlap(tree.GetFatAABB(proxy), skip)) kept.push_back(collider);
            }
            EXPECT_EQ(FlatWalk(flat, query, &skip), kept);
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
}  // namespace flat_tree_test
