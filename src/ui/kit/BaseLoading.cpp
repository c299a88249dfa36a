#include "ui/kit/BaseLoading.h"

#include "engine/Time.h"

namespace GameDevelopmentKit::Scripts {

engine::Routine BaseLoading::Loading() {
    CheckOpen();
    co_await OnStartLoad();
    // A screen with no time to fill (no bar to show) is done at once.
    if (maxTimeLoad <= 0.0f) {
        OnLoadDone();
        co_return;
    }

    float elapsed = 0.0f;
    float fill = 0.0f;
    int frames = 0;
    while (elapsed < maxTimeLoad) {
        ++frames;
        elapsed += engine::Time::deltaTime();
        fill = elapsed / maxTimeLoad;
        OnChangePercent(fill);
        // Only every third frame and never before the minimum: the answer
        // may cost the screen a look at the advert state.
        if (frames % kAskEveryFrames == 0 && elapsed >= minTimeLoad && ShouldLoadFaster()) break;
        co_await engine::NextFrame{};
    }
    if (fill >= 1.0f) {
        OnLoadDone();
        co_return;
    }

    const float remaining = 1.0f - fill;
    float t = 0.0f;
    while (t < kQuickFillSeconds) {
        t += engine::Time::deltaTime();
        OnChangePercent(fill + t / kQuickFillSeconds * remaining);
        co_await engine::NextFrame{};
    }
    OnLoadDone();
}

}  // namespace GameDevelopmentKit::Scripts
