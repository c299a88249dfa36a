/*
 * Covers PoolManager from waking to warm-up. A test gives it a table of kinds and template names,
 * then requests objects or steps the scene and compares the pools' idle stacks with the number of
 * copies each template has built. Pools are made on demand and belong to a template name rather
 * than to a kind. Errors are caught through a log sink.
 */
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/GameObject.h"
#include "engine/Log.h"
#include "engine/Scene.h"
#include "level/PoolManager.h"
#include "PoolTestPrefabs.h"

namespace pool_manager_test {
namespace {

using engine::GameObject;

class PoolManagerTest : public ::testing::Test {
protected:
    void SetUp() override {
        sink = engine::Log::AddSink([this](engine::LogLevel level, std::string_view text) {
            if (level == engine::LogLevel::Error) errors.emplace_back(text);
        });
    }
    void TearDown() override { engine::Log::RemoveSink(sink); }

    // Builds the manager inactive so a test can fill its table before it wakes.
    PoolManager* MakeManager(std::vector<std::pair<PoolType, std::string>> keys) {
        GameObject* host = GameObject::Create("PoolManager");
        host->SetActive(false);
        auto* manager = host->AddComponent<PoolManager>();
        manager->dicKeys = std::move(keys);
        host->SetActive(true);
        return manager;
    }

    // Declared before the scene so that it is destroyed after it. The two prefabs come last and go
    // first.
    std::vector<std::string> errors;
    int sink = 0;
    engine::Scene scene;
    ScopedPrefab bus{"PoolManagerTestBus"};
    ScopedPrefab passenger{"PoolManagerTestPassenger"};
};

TEST_F(PoolManagerTest, WakingManagerBecomesTheInstanceAndDyingClearsIt) {
    PoolManager* manager = MakeManager({});
    EXPECT_EQ(PoolManager::Instance, manager);
    // Outside a frame destruction takes effect at once, so the instance can be checked on the next
    // line.
    GameObject::Destroy(&manager->gameObject());
    EXPECT_EQ(PoolManager::Instance, nullptr);
}

TEST_F(PoolManagerTest, PoolIsMadeOnFirstRequestPerTemplate) {
    // Bus4 and Bus6 name the same template and so draw on one pool; Passenger has its own. That
    // makes two pools for three kinds.
    PoolManager* manager = MakeManager({{PoolType::Bus4, bus.name()},
                                        {PoolType::Bus6, bus.name()},  // two kinds, one template
                                        {PoolType::Passenger, passenger.name()}});
    EXPECT_TRUE(manager->dicPools.empty());

    GameObject* four = manager->GetObjectFromPool(PoolType::Bus4);
    ASSERT_NE(four, nullptr);
    EXPECT_EQ(manager->dicPools.size(), 1u);
    // Deactivating sends the object back to its pool, which is why the Bus6 request gets this very
    // object instead of a new copy.
    four->SetActive(false);
    EXPECT_EQ(manager->GetObjectFromPool(PoolType::Bus6), four);  // the shared pool

    GameObject* person = manager->GetObjectFromPool(PoolType::Passenger);
    ASSERT_NE(person, nullptr);
    EXPECT_EQ(person->name(), "PoolManagerTestPassenger(Clone)");
    EXPECT_EQ(manager->dicPools.size(), 2u);
    EXPECT_TRUE(errors.empty());
}

TEST_F(PoolManagerTest, KindWithoutTemplateIsAContentErrorAndGivesNothing) {
    PoolManager* manager = MakeManager({{PoolType::Bus4, bus.name()}});
    EXPECT_EQ(manager->GetObjectFromPool(PoolType::Garage), nullptr);
    ASSERT_EQ(errors.size(), 1u);
    EXPECT_NE(errors[0].find("5"), std::string::npos) << errors[0];
    // A failed lookup must not leave an empty pool behind.
    EXPECT_TRUE(manager->dicPools.empty());
}

TEST_F(PoolManagerTest, WarmUpFillsEachKindInTableOrderOneFrameAtATime) {
    PoolManager* manager = MakeManager({{PoolType::Bus4, bus.name()}, {PoolType::Passenger, passenger.name()}});
    scene.Step(scene.fixedStep());  // Start: first bus copy
    EXPECT_EQ(bus.built, 1);
    EXPECT_EQ(passenger.built, 0);

    // One copy per frame for two kinds of kWarmUpCount each takes 20 frames at ten copies a kind,
    // so 30 leaves room. It also shows that building stops once the count is reached.
    scene.RunFor(30 * scene.fixedStep());
    EXPECT_EQ(bus.built, PoolManager::kWarmUpCount);
    EXPECT_EQ(passenger.built, PoolManager::kWarmUpCount);
    for (const auto& [name, pool] : manager->dicPools) {
        EXPECT_EQ(pool->stack.size(), static_cast<std::size_t>(PoolManager::kWarmUpCount)) << name;
        for (GameObject* idle : pool->stack) EXPECT_FALSE(idle->activeSelf()) << name;
    }
    // Play takes from the warm pool instead of building.
    GameObject* taken = manager->GetObjectFromPool(PoolType::Bus4);
    // Warm objects are handed out still inactive, so the caller can set one up first and has to
    // activate it itself.
    EXPECT_FALSE(taken->activeSelf());
    EXPECT_EQ(bus.built, PoolManager::kWarmUpCount);
}

TEST_F(PoolManagerTest, WarmUpSkipsAKindWhoseTemplateCannotBeBuilt) {
    // The missing template stands first in the table, so the bus copies prove that warm-up moved
    // on past it.
    MakeManager({{PoolType::FxHit, "PoolManagerTestMissing"}, {PoolType::Bus4, bus.name()}});
    scene.RunFor(30 * scene.fixedStep());
    // One error for the kind, not one for each of the copies it should have had.
    EXPECT_EQ(errors.size(), 1u);
    EXPECT_EQ(bus.built, PoolManager::kWarmUpCount);
}

}  // namespace
}  // namespace pool_manager_test
