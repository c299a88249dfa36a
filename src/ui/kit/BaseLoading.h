#pragma once
// A loading screen's fill routine: count the app open, run the start-up
// steps to their end, then fill the bar for `maxTimeLoad` seconds, leaving
// early (asked on every third frame from `minTimeLoad` on) when the screen
// says it may, and then filling the rest in kQuickFillSeconds. One step per
// frame throughout.
//
// A derived screen supplies the steps and what the fill values mean; the
// routine starts when the component starts.

#include "engine/Component.h"
#include "engine/Routine.h"

namespace GameDevelopmentKit::Scripts {

class BaseLoading : public engine::Component {
public:
    static constexpr float kQuickFillSeconds = 0.75f;
    static constexpr int kAskEveryFrames = 3;

    float maxTimeLoad = 5.0f;
    float minTimeLoad = 2.0f;

    void Start() override { StartCoroutine(Loading()); }

    virtual engine::Routine Loading();
    virtual void CheckOpen() = 0;
    virtual engine::Routine OnStartLoad() = 0;
    virtual void OnLoadDone() = 0;
    virtual void OnChangePercent(float percent) = 0;
    virtual bool ShouldLoadFaster() = 0;
};

}  // namespace GameDevelopmentKit::Scripts
