#pragma once
// The in-app update check, a component on the kit object. When it is created
// it waits for the start-up remote-configuration fetch to end (well or not),
// compares the app's version with "qvn_latest_version" and, when the app is
// older, asks the store for update information. Just before its first frame
// it runs the update step: an immediate (full-screen) update when the store
// reports one, else OnAppNotUpdated.
//
// An immediate update that succeeds restarts the app, so its operation
// returning at all means it was cancelled or failed: that is logged as an
// error before OnAppNotUpdated. A version text that is not two to four
// dot-separated numbers counts as no update (one warning). If the fetch never
// ends (Firebase unavailable) the check waits for the rest of the run.

#include <memory>
#include <optional>

#include "engine/CallbackList.h"
#include "engine/Component.h"
#include "engine/Routine.h"
#include "platform/play/AppUpdateManager.h"

namespace QuorvaneFoundation::InAppUpdate {

class InAppUpdateController final : public engine::Component {
public:
    static constexpr const char* kUpdateReturnedError = "There's an error while self update app";

    static InAppUpdateController* Instance() { return s_instance; }

    // Raised when no update was started or the update returned.
    engine::CallbackList<> OnAppNotUpdated;

    bool Loading() const { return _loading; }
    bool IsUpdateAvailable() const { return _isUpdateAvailable; }

    void Awake() override;
    void Start() override;
    void OnDestroy() override;
    // Runs the update step again.
    void StartUpdate();

private:
    engine::Routine CheckUpdate();
    engine::Routine UpdateStep();

    std::unique_ptr<platform::play::AppUpdateManager> _appUpdateManager;
    std::optional<platform::play::AppUpdateManager::AppUpdateInfo> _appUpdateInfoResult;
    bool _loading = false;
    bool _isUpdateAvailable = false;

    static inline InAppUpdateController* s_instance = nullptr;
};

}  // namespace QuorvaneFoundation::InAppUpdate
