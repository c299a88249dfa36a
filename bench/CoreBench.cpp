// Costs of the core paths that run every frame: posting on the event bus,
// resuming routines, and a pool round trip. Each also reports heap
// allocations per iteration; the steady state must show 0.

#include <cstdint>
#include <memory>
#include <vector>

#include <benchmark/benchmark.h>

#include "AllocationCounter.h"
#include "engine/Component.h"
#include "engine/GameObject.h"
#include "engine/Prefabs.h"
#include "engine/Routine.h"
#include "engine/Scene.h"
#include "engine/Trace.h"
#include "game/EventDispatcher.h"
#include "level/PoolManager.h"
#include "game/HelperScript.h"

namespace {

using engine::GameObject;
using GameDevelopmentKit::Scripts::EventCallback;
using GameDevelopmentKit::Scripts::EventDispatcher;
using GameDevelopmentKit::Scripts::EventID;
using GameDevelopmentKit::Scripts::EventParam;
using GameDevelopmentKit::Scripts::HelperScript;

struct CountingListener {
    std::uint64_t heard = 0;
    void On(const EventParam&) { ++heard; }
};

void BM_PostEventToListeners(benchmark::State& state) {
    engine::Scene scene;
    EventDispatcher* bus = EventDispatcher::Instance();
    std::vector<CountingListener> listeners(static_cast<std::size_t>(state.range(0)));
    for (auto& l : listeners) bus->RegisterListener(EventID::EndGame, EventCallback(&l, &CountingListener::On));
    GameObject* slot = GameObject::Create("VipSlot");
    bus->PostEvent(EventID::EndGame, slot);

    bench::AllocationCounter allocations(state);
    for (auto _ : state) {
        bus->PostEvent(EventID::EndGame, slot);  // a pointer parameter, as the VIP slot posts
    }
    allocations.Report();
    benchmark::DoNotOptimize(listeners.front().heard);
    state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK(BM_PostEventToListeners)->Arg(1)->Arg(10);

// With a trace sink attached every post builds its JSON line: the price of
// a headless run with --trace, and a check that the counter sees allocations.
void BM_PostEventTraced(benchmark::State& state) {
    engine::Scene scene;
    EventDispatcher* bus = EventDispatcher::Instance();
    std::vector<CountingListener> listeners(10);
    for (auto& l : listeners) bus->RegisterListener(EventID::EndGame, EventCallback(&l, &CountingListener::On));
    std::uint64_t lines = 0;
    int sink = engine::Trace::AddSink([&lines](const engine::Trace::Json&) { ++lines; });

    bench::AllocationCounter allocations(state);
    for (auto _ : state) bus->PostEvent(EventID::EndGame);
    allocations.Report();
    engine::Trace::RemoveSink(sink);
    benchmark::DoNotOptimize(lines);
}
BENCHMARK(BM_PostEventTraced);

class Host : public engine::Component {};

engine::Routine EveryFrame(std::uint64_t* resumes) {
    for (;;) {
        ++*resumes;
        co_await engine::NextFrame{};
    }
}

engine::Routine EveryCachedZeroWait(std::uint64_t* resumes) {
    for (;;) {
        ++*resumes;
        co_await HelperScript::WaitForSeconds(0.0f);
    }
}

template <engine::Routine (*Body)(std::uint64_t*)>
void BM_ResumeRoutines(benchmark::State& state) {
    engine::Scene scene;
    Host* host = GameObject::Create("host")->AddComponent<Host>();
    std::uint64_t resumes = 0;
    for (std::int64_t i = 0; i < state.range(0); ++i) host->StartCoroutine(Body(&resumes));
    scene.Step(scene.fixedStep());

    bench::AllocationCounter allocations(state);
    for (auto _ : state) scene.Step(scene.fixedStep());  // one frame resumes every routine once
    allocations.Report();
    benchmark::DoNotOptimize(resumes);
    state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK(BM_ResumeRoutines<EveryFrame>)->Name("BM_ResumeRoutines/NextFrame")->Arg(10000)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_ResumeRoutines<EveryCachedZeroWait>)
    ->Name("BM_ResumeRoutines/CachedWaitForSeconds")
    ->Arg(10000)
    ->Unit(benchmark::kMicrosecond);

void BM_StartShortRoutine(benchmark::State& state) {
    // Frames come from the routine frame pool once it has seen one of the size.
    engine::Scene scene;
    Host* host = GameObject::Create("host")->AddComponent<Host>();
    auto once = [](std::uint64_t* n) -> engine::Routine {
        ++*n;
        co_return;
    };
    std::uint64_t runs = 0;
    host->StartCoroutine(once(&runs));

    bench::AllocationCounter allocations(state);
    for (auto _ : state) host->StartCoroutine(once(&runs));
    allocations.Report();
    benchmark::DoNotOptimize(runs);
}
BENCHMARK(BM_StartShortRoutine);

void BM_PoolRoundTripPerFrame(benchmark::State& state) {
    engine::Prefabs::Register("BenchBus", [](GameObject* parent) { return GameObject::Create("BenchBus", parent); });
    engine::Scene scene;
    GameObject* host = GameObject::Create("PoolManager");
    host->SetActive(false);
    auto* pools = host->AddComponent<PoolManager>();
    pools->dicKeys = {{PoolType::Bus4, "BenchBus"}};
    host->SetActive(true);
    auto frame = [&] {
        GameObject* bus = pools->GetObjectFromPool(PoolType::Bus4);
        bus->SetActive(true);
        bus->SetActive(false);
        scene.Step(scene.fixedStep());
    };
    for (int i = 0; i < 20; ++i) frame();  // warm-up done, pools at their working size

    bench::AllocationCounter allocations(state);
    for (auto _ : state) frame();
    allocations.Report();
    engine::Prefabs::Unregister("BenchBus");
}
BENCHMARK(BM_PoolRoundTripPerFrame);

}  // namespace

BENCHMARK_MAIN();
