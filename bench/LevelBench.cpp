// Building a level from a warm pool: the level object (LoadLevel) and every
// vehicle, garage and belt of its file (LoadElement), as at each PlayGame.
// The end of the play is outside the timing; "pool_growth" counts objects
// the pool had to make beyond what the warm-up left (0 is the target).
// Stand-in vehicles and the level builder alone: the game's real start,
// PlayGame with everything it does besides, is BM_PlayGameLevel29.

#include <benchmark/benchmark.h>

#include "engine/BoxCollider.h"
#include "engine/GameObject.h"
#include "engine/LayerMask.h"
#include "engine/Log.h"
#include "engine/Prefabs.h"
#include "engine/Scene.h"
#include "game/EventDispatcher.h"
#include "level/LevelLoader.h"
#include "level/LevelManager.h"
#include "level/LevelPrefabs.h"
#include "level/LevelVehicle.h"
#include "level/PoolManager.h"

namespace {

// The vehicle stands in for the game's: the builder's cost is the same.
class BenchVehicle : public LevelVehicle {
public:
    void ChangeColor(const engine::Material*) override {}
};

engine::GameObject* BuildVehicle(engine::GameObject* parent, const char* name, glm::vec3 size) {
    engine::GameObject* o = engine::GameObject::Create(name, parent);
    o->SetLayer(engine::LayerMask::AddLayer("Bus"));
    o->AddComponent<engine::BoxCollider>()->SetSize(size);
    o->AddComponent<BenchVehicle>();
    return o;
}

std::size_t IdleObjects(const PoolManager& pool) {
    std::size_t n = 0;
    for (const auto& [name, p] : pool.dicPools) n += p->stack.size();
    return n;
}

void ReturnEverything(engine::Scene& scene) {
    GameDevelopmentKit::Scripts::EventDispatcher::Instance()->PostEvent(GameDevelopmentKit::Scripts::EventID::EndGame);
    std::vector<BenchVehicle*> vehicles;
    for (const auto& root : scene.roots()) root->GetComponentsInChildren<BenchVehicle>(vehicles);
    for (auto* v : vehicles) v->gameObject().SetActive(false);
}

void BM_BuildLargestLevelFromWarmPool(benchmark::State& state) {
    const int level = static_cast<int>(state.range(0));
    engine::Log::SetConsoleEnabled(false);
    engine::Scene scene;
    LevelPrefabs::RegisterAll();
    engine::Prefabs::Register("BenchBus4", [](engine::GameObject* p) { return BuildVehicle(p, "Bus4", {1.6f, 1.2f, 2.6f}); });
    engine::Prefabs::Register("BenchBus6", [](engine::GameObject* p) { return BuildVehicle(p, "Bus6", {1.8f, 1.4f, 3.4f}); });
    engine::Prefabs::Register("BenchBus10", [](engine::GameObject* p) { return BuildVehicle(p, "Bus10", {2.0f, 1.6f, 4.6f}); });
    GameDevelopmentKit::Scripts::EventDispatcher::Instance();
    engine::GameObject* host = engine::GameObject::Create("PoolManager");
    host->SetActive(false);
    auto* pool = host->AddComponent<PoolManager>();
    pool->dicKeys = {{PoolType::Bus4, "BenchBus4"},       {PoolType::Bus6, "BenchBus6"},
                     {PoolType::Bus10, "BenchBus10"},     {PoolType::Garage, "Garage"},
                     {PoolType::ConveyorBelt, "ConveyorBelt"}};
    host->SetActive(true);
    auto* loader = engine::GameObject::Create("LevelLoader")->AddComponent<LevelLoader>();
    scene.RunFor(2.0);  // the pool's warm-up

    // One build and end first, so the pools hold what this level needs.
    static_cast<LevelManager*>(loader->LoadLevel(level))->LoadElement(level);
    ReturnEverything(scene);
    scene.Step(scene.fixedStep());
    const std::size_t warm = IdleObjects(*pool);

    for (auto _ : state) {
        auto* manager = static_cast<LevelManager*>(loader->LoadLevel(level));
        manager->LoadElement(level);
        benchmark::DoNotOptimize(manager->GetTotalCar());
        state.PauseTiming();
        ReturnEverything(scene);
        scene.Step(scene.fixedStep());
        state.ResumeTiming();
    }
    state.counters["pool_growth"] = static_cast<double>(IdleObjects(*pool)) - static_cast<double>(warm);
    loader->DestroyLevel();
    for (const char* name : {"BenchBus4", "BenchBus6", "BenchBus10"}) engine::Prefabs::Unregister(name);
}

// Level 29 has the most objects: 25 vehicles, two garages and a belt.
BENCHMARK(BM_BuildLargestLevelFromWarmPool)->Arg(29)->Unit(benchmark::kMicrosecond);

}  // namespace
