/*
 * Exercises a pool that hands out instances of a registered prefab and takes them back when they
 * go inactive. The fixture registers the prefab and builds an empty pool over it. The tests get
 * objects from GetObject, change them through SetActive or Destroy, then read the pool's stack and
 * the prefab's build count to tell a reused instance from a new one. The way back is a
 * ReturnPoolObject component on the instance, which points at the pool the instance belongs to.
 */
#include <memory>
#include <set>

#include <gtest/gtest.h>

#include "engine/GameObject.h"
#include "engine/Scene.h"
#include "level/PoolObject.h"
#include "level/ReturnPoolObject.h"
#include "PoolTestPrefabs.h"

namespace pool_object_test {
namespace {

using engine::GameObject;

class PoolObjectTest : public ::testing::Test {
protected:
    // Members are destroyed in reverse order: first the pool, then the prefab registration, and
    // the scene last, so the scene outlives everything built in it.
    engine::Scene scene;
    ScopedPrefab bus{"PoolTestBus"};
    PoolObject pool{bus.name(), 0};
};

TEST_F(PoolObjectTest, EmptyPoolMakesDistinctCopiesAndHandsBackTheLastReturned) {
    GameObject* first = pool.GetObject();
    GameObject* second = pool.GetObject();
    ASSERT_NE(first, nullptr);
    ASSERT_NE(second, nullptr);
    EXPECT_NE(first, second);
    EXPECT_TRUE(first->activeSelf());  // a new copy keeps the template's state

    first->SetActive(false);
    second->SetActive(false);
    // Last in, first out: first went in before second, so second comes out on top. The build count
    // staying at 2 shows that neither later call made a third copy.
    EXPECT_EQ(pool.stack.size(), 2u);
    EXPECT_EQ(pool.GetObject(), second);
    EXPECT_EQ(pool.GetObject(), first);
    EXPECT_EQ(bus.built, 2);
}

TEST_F(PoolObjectTest, DeactivatingAnIdleInstanceAgainPushesOnce) {
    GameObject* obj = pool.GetObject();
    obj->SetActive(false);
    // The object is already inactive, so nothing changes and nothing is pushed. A duplicate entry
    // would let the pool hand one object to two callers.
    obj->SetActive(false);
    EXPECT_EQ(pool.stack.size(), 1u);

    // Popped but never reactivated: deactivating it does not return it.
    EXPECT_EQ(pool.GetObject(), obj);
    obj->SetActive(false);
    EXPECT_TRUE(pool.stack.empty());
}

TEST_F(PoolObjectTest, ReactivatedInstanceReturnsAgainOnTheNextDeactivation) {
    GameObject* obj = pool.GetObject();
    // Each round pushes one entry and pops it again. The reactivation is what makes the next
    // SetActive(false) a real change, and without it the second round would find an empty stack
    // and build a new copy.
    for (int round = 0; round < 3; ++round) {
        obj->SetActive(false);
        ASSERT_EQ(pool.GetObject(), obj);
        obj->SetActive(true);
    }
    EXPECT_TRUE(pool.stack.empty());
    EXPECT_EQ(bus.built, 1);
}

TEST_F(PoolObjectTest, PrecreatedInstancesAreIdleAndBelongToThePool) {
    PoolObject warm(bus.name(), 3);
    ASSERT_EQ(warm.stack.size(), 3u);
    // A set drops duplicates, so three entries here mean three different objects.
    std::set<GameObject*> distinct(warm.stack.begin(), warm.stack.end());
    EXPECT_EQ(distinct.size(), 3u);
    for (GameObject* obj : warm.stack) {
        EXPECT_FALSE(obj->activeSelf());
        auto* back = obj->GetComponent<ReturnPoolObject>();
        ASSERT_NE(back, nullptr);
        // The fixture's pool uses the same prefab, so this also tells the two pools apart.
        EXPECT_EQ(back->poolObject, &warm);
    }
    // Activating and deactivating one puts it back exactly once.
    GameObject* obj = warm.GetObject();
    obj->SetActive(true);
    obj->SetActive(false);
    EXPECT_EQ(warm.stack.size(), 3u);
}

TEST_F(PoolObjectTest, InactiveTemplateGivesAnInactiveFreshCopy) {
    ScopedPrefab dormant{"PoolTestDormant", /*startsActive=*/false};
    PoolObject dormantPool(dormant.name(), 0);
    GameObject* obj = dormantPool.GetObject();
    ASSERT_NE(obj, nullptr);
    EXPECT_FALSE(obj->activeSelf());
    obj->SetActive(true);
    obj->SetActive(false);
    EXPECT_EQ(dormantPool.stack.size(), 1u);
}

TEST_F(PoolObjectTest, OnlyTheObjectGoingInactiveReturnsIt) {
    GameObject* obj = pool.GetObject();
    // The object itself stays active, so switching off only the component must not count as a
    // return.
    obj->GetComponent<ReturnPoolObject>()->SetEnabled(false);
    EXPECT_TRUE(pool.stack.empty());

    GameObject* parent = GameObject::Create("level");
    // The first object is still out, so the stack is empty and this is a new copy. It is the one
    // entry counted below.
    GameObject* child = pool.GetObject();
    child->SetParent(parent);
    parent->SetActive(false);  // inactive in the hierarchy counts as going inactive
    EXPECT_EQ(pool.stack.size(), 1u);
}

TEST_F(PoolObjectTest, DestroyedInstanceLeavesThePool) {
    GameObject* obj = pool.GetObject();
    obj->SetActive(false);
    // The idle entry has to go with the object, or the next GetObject would hand out a destroyed
    // instance.
    GameObject::Destroy(obj);
    EXPECT_TRUE(pool.stack.empty());

    GameObject* live = pool.GetObject();
    GameObject::Destroy(live);  // destroying an active one must not push it either
    EXPECT_TRUE(pool.stack.empty());
    EXPECT_EQ(bus.built, 2);
}

TEST_F(PoolObjectTest, DestroyDuringAFrameDoesNotPushTheDoomedObject) {
    struct Killer : engine::Component {
        GameObject* victim = nullptr;
        // Destroys its victim from inside the scene's update, then forgets it so that later frames
        // leave it alone.
        void Update() override {
            if (victim) GameObject::Destroy(victim);
            victim = nullptr;
        }
    };
    GameObject* obj = pool.GetObject();
    GameObject::Create("killer")->AddComponent<Killer>()->victim = obj;
    scene.Step(scene.fixedStep());
    EXPECT_TRUE(pool.stack.empty());
}

TEST_F(PoolObjectTest, InstancesOutlivingTheirPoolAreCutLoose) {
    // Held by pointer so that the pool can die while an instance it made is still active.
    auto shortLived = std::make_unique<PoolObject>(bus.name(), 0);
    GameObject* obj = shortLived->GetObject();
    shortLived.reset();
    EXPECT_EQ(obj->GetComponent<ReturnPoolObject>()->poolObject, nullptr);
    obj->SetActive(false);  // must not touch the dead pool
    GameObject::Destroy(obj);
}

TEST(PoolObject, UnknownTemplateGivesNothing) {
    engine::Scene scene;
    PoolObject pool("PoolTestNoSuchPrefab", 2);
    EXPECT_TRUE(pool.stack.empty());
    EXPECT_EQ(pool.GetObject(), nullptr);
}

}  // namespace
}  // namespace pool_object_test
