/*
 * Times two per-frame costs as object counts grow: stepping a scene full of running scale tweens,
 * and finding the topmost UI element under a point. Each benchmark builds its own scene before the
 * timed loop, so setup stays out of the figures.
 */
#include <vector>

#include <benchmark/benchmark.h>

#include "engine/GameObject.h"
#include "engine/Scene.h"
#include "engine/Tweens.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"

namespace {

// One frame with N scale tweens in flight; each finished tween is replaced,
// so the pool is exercised the way steady play uses it.
void BM_TweensFrame(benchmark::State& state) {
    engine::Scene scene;
    const int n = static_cast<int>(state.range(0));
    std::vector<engine::GameObject*> objects;
    for (int i = 0; i < n; ++i) objects.push_back(engine::GameObject::Create("o"));
    std::vector<engine::Tween> tweens(objects.size());
    for (auto _ : state) {
        for (std::size_t i = 0; i < objects.size(); ++i) {
            // All tweens start together and last 0.25 s, about 15 steps of 1/60 s, so restarts
            // come in bursts, inside the timing.
            if (!tweens[i].IsActive())
                tweens[i] = engine::Tweens::Scale(objects[i]->transform(), 1.5f, 0.25f).SetEase(engine::Ease::OutBack);
        }
        scene.Step(1.0 / 60.0);
    }
    state.SetItemsProcessed(state.iterations() * n);
    // Ends tweens still in flight before the scene holding their targets is destroyed.
    engine::Tweens::KillAll();
}
BENCHMARK(BM_TweensFrame)->Arg(10)->Arg(100)->Arg(1000);

// A hit test over a popup stack of N images spread over three canvases.
void BM_UIRaycast(benchmark::State& state) {
    engine::Scene scene;
    auto* events = engine::GameObject::Create("EventSystem")->AddComponent<engine::EventSystem>();
    const int n = static_cast<int>(state.range(0));
    for (int c = 0; c < 3; ++c) {
        engine::GameObject* canvas = engine::GameObject::Create("Canvas");
        canvas->AddComponent<engine::Canvas>()->SetSortingOrder(200 + c);
        for (int i = 0; i < n / 3; ++i) {
            auto* image = engine::GameObject::Create("img", canvas)->AddComponent<engine::Image>();
            // Positions depend only on i, so the three canvases hold identical layouts that
            // overlap exactly.
            image->rectTransform().SetSizeDelta({120, 120});
            image->rectTransform().SetAnchoredPosition({static_cast<float>((i * 37) % 900) - 450.0f,
                                                        static_cast<float>((i * 53) % 1700) - 850.0f});
        }
    }
    float x = 0;
    for (auto _ : state) {
        // Sweeps x by 7 up to 1001, then back to 0: 144 different points.
        x = x > 1000 ? 0 : x + 7;
        benchmark::DoNotOptimize(events->RaycastTopmost({x, 960}));
    }
}
BENCHMARK(BM_UIRaycast)->Arg(30)->Arg(300);

}  // namespace
