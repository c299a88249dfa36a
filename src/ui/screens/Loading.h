#pragma once
// The game's loading screen: starts the game scene loading held back, starts
// the services one frame apart, and lets the game scene in once the bar is
// full and the app-open advert (if any) is closed.
//
// The bar may finish early once the game scene is ready and the app-open
// advert question is settled: an advert is ready, the last load failed, or
// this is the first start of the app (no advert is shown then anyway).

#include <memory>
#include <string>

#include "engine/AsyncOperation.h"
#include "ui/kit/BaseLoading.h"

namespace engine {
class Image;
}
class ShowAoaController;

class Loading : public GameDevelopmentKit::Scripts::BaseLoading {
public:
    static constexpr const char* kGameSceneName = "GamePlay";
    static constexpr int kStartupSteps = 7;

    std::string gameSceneName = kGameSceneName;
    engine::Image* sliderLoad = nullptr;
    engine::GameObject* debug = nullptr;
    ShowAoaController* showAppOpenController = nullptr;
    std::shared_ptr<engine::AsyncOperation> asyncOperation;

    // Steps 2 to 7 of the start-up, for a run that starts in the game scene
    // without this screen: the same services, started at once.
    static void StartServicesWithoutScreen();
    // Adds 1 to the stored app-open count.
    static void CountAppOpen();

    void Awake() override;

    void CheckOpen() override;
    engine::Routine OnStartLoad() override;
    void OnLoadDone() override;
    void OnChangePercent(float percent) override;
    bool ShouldLoadFaster() override;

    void OpenSceneGamePlay();
    void ConsentFinished() {}

private:
    // Start-up step `step` (2 to 7); step 1 is the scene load.
    void RunServiceStep(int step);
    static void StartService(int step, Loading* screen);
};
