#pragma once
// The kit's root object, part of the first scene: when it is created it
// makes the advert controller and the main-thread dispatcher, records the
// first open, applies the cached run-time advert identifiers and, when the
// last successful refresh is more than an hour old, refreshes them. The
// advert start-up waits on IsRuntimeApiLoaded() before asking for units.
//
//   engine::GameObject::Create("QuorvaneSDK")->AddComponent<QuorvaneSDK>();
//
// It also adds the house-advert client (RestClient) and the in-app update
// check (InAppUpdateController) to the kit object.

#include "engine/Component.h"
#include "engine/Routine.h"

namespace QuorvaneFoundation::Ads {
class AdsMediationController;
}
namespace QuorvaneFoundation::Common {
class QVNMainThreadDispatcher;
}

namespace QuorvaneFoundation {

class QuorvaneSDK final : public engine::Component {
public:
    static constexpr const char* kObjectName = "QuorvaneSDK";
    static constexpr double kRefreshAfterHours = 1.0;
    static constexpr float kRuntimeLoadTimeoutSeconds = 3.0f;

    // True once the run-time identifiers are settled for this run.
    static bool IsRuntimeApiLoaded() { return _isRuntimeApiLoaded; }
    // A fresh process: not loaded. For tests and a host restarting the kit.
    static void ResetRuntimeApiLoaded() { _isRuntimeApiLoaded = false; }

    float waitTime = 0.0f;  // set with the scene; nothing reads it

    void Awake() override;
    void Init();
    engine::Routine LoadDynamicData();

    Ads::AdsMediationController* adsMediationController() const { return _adsMediationController; }
    Common::QVNMainThreadDispatcher* mainThreadDispatcher() const { return _mainThreadDispatcher; }

private:
    Ads::AdsMediationController* _adsMediationController = nullptr;
    Common::QVNMainThreadDispatcher* _mainThreadDispatcher = nullptr;

    static inline bool _isRuntimeApiLoaded = false;
};

}  // namespace QuorvaneFoundation
