/*
 * Drives the start of the app behind the loading bar. OnStartLoad begins the game scene load with
 * its activation held back, then runs the service steps with a frame between them.
 * ShouldLoadFaster reads that load and the app-open advert's state, and OnLoadDone passes control
 * to the advert controller, whose finish callback lets the scene in through OpenSceneGamePlay.
 * Both ways of starting the services end in StartService, where a null screen means there is no
 * loading screen to call back.
 */
#include "ui/screens/Loading.h"

#include "data/SystemData.h"
#include "engine/GameObject.h"
#include "engine/Log.h"
#include "engine/Scene.h"
#include "engine/ui/Image.h"
#include "game/RemoteConfigManager.h"
#include "kit/ads/AdsMediationController.h"
#include "kit/firebase/FirebaseManager.h"
#include "kit/mmp/MMPManager.h"
#include "ui/screens/ShowAoaController.h"

using QuorvaneFoundation::Ads::AdsMediationController;

void Loading::Awake() {
    if (debug) debug->SetActive(false);
}

void Loading::CountAppOpen() { SystemData::SetCountAppOpen(SystemData::CountAppOpen() + 1); }
void Loading::CheckOpen() { CountAppOpen(); }

engine::Routine Loading::OnStartLoad() {
    asyncOperation = gameObject().scene().LoadSceneAsync(gameSceneName);
    // Held back at once, or the scene could take over before the services have started and the bar
    // is full.
    if (asyncOperation) asyncOperation->allowSceneActivation = false;
    co_await engine::NextFrame{};
    for (int step = 2; step <= kStartupSteps; ++step) {
        RunServiceStep(step);
        co_await engine::NextFrame{};
    }
}

void Loading::RunServiceStep(int step) {
    // A step that throws (a broken service) must not stop the screen: the
    // game runs on without that service.
    try {
        StartService(step, this);
    } catch (const std::exception& e) {
        engine::Log::Errorf("Loading: start-up step {} failed ({}); going on without it", step, e.what());
    }
}

void Loading::StartServicesWithoutScreen() {
    for (int step = 2; step <= kStartupSteps; ++step) {
        // The try sits inside the loop, so a step that throws does not cost the steps after it.
        try {
            StartService(step, nullptr);
        } catch (const std::exception& e) {
            engine::Log::Errorf("start-up step {} failed ({}); going on without it", step, e.what());
        }
    }
}

void Loading::StartService(int step, Loading* screen) {
    AdsMediationController* ads = step >= 3 ? AdsMediationController::Instance() : nullptr;
    // Steps 3 to 7 all work on the ads controller and are skipped quietly without one; step 2 does
    // not need it and still runs.
    if (step >= 3 && !ads) return;
    switch (step) {
        case 2:
            RegisterFirebaseStartup();
            QuorvaneFoundation::MMP::MMPManager::Instance().Initialize();
            break;
        case 3: ads->InitAoa(); break;
        case 4: ads->InitInterstitial(); break;
        case 5: ads->InitRewardedAds(); break;
        case 6: ads->SetLevelPlayAdaptersDebug(true); break;
        case 7:
            if (screen) ads->StartConsentProgress({screen, &Loading::ConsentFinished});
            else ads->StartConsentProgress({});
            break;
        default: break;
    }
}

void Loading::OnChangePercent(float percent) {
    if (sliderLoad) sliderLoad->SetFillAmount(percent);
}

bool Loading::ShouldLoadFaster() {
    // No early finish before the scene is ready; a load that never started counts as not ready.
    if (!asyncOperation || asyncOperation->progress() < engine::AsyncOperation::kReadyProgress) return false;
    AdsMediationController* ads = AdsMediationController::Instance();
    const bool aoaFailed = ads && ads->LastAoaLoadFailed();
    const bool aoaReady = ads && ads->IsAoaAvailable();
    // Relies on CheckOpen having counted this start already: a stored 0 has then become 1.
    return aoaFailed || aoaReady || SystemData::CountAppOpen() == 1;
}

void Loading::OnLoadDone() {
    engine::Log::Info("Loading: bar full; offering the app-open advert");
    // With no controller nothing would call back, so the held scene is let in here.
    if (!showAppOpenController) {
        OpenSceneGamePlay();
        return;
    }
    showAppOpenController->OnFinish({this, &Loading::OpenSceneGamePlay})->ShowIfAvailable();
}

void Loading::OpenSceneGamePlay() {
    if (asyncOperation) asyncOperation->allowSceneActivation = true;
}
