/*
 * Two routines share the work through _loading, _isUpdateAvailable and _appUpdateInfoResult.
 * CheckUpdate holds _loading true while it waits for the fetch and the store, and UpdateStep reads
 * the other two only once it has fallen. Store callbacks just set shared flags on the main thread,
 * which the routines poll once a frame.
 */
#include "kit/inappupdate/InAppUpdateController.h"

#include <fmt/format.h>

#include "engine/Device.h"
#include "kit/common/QDebug.h"
#include "kit/common/QVNMainThreadDispatcher.h"
#include "kit/data/QVNData.h"
#include "kit/firebase/FirebaseManager.h"
#include "kit/inappupdate/AppVersion.h"

namespace QuorvaneFoundation::InAppUpdate {
namespace {

using Common::QDebug;
using platform::play::AppUpdateManager;

// With no dispatcher left the work is dropped, so a routine polling for its flag goes on waiting.
void OnMainThread(std::function<void()> work) {
    if (auto* dispatcher = Common::QVNMainThreadDispatcher::TryGetInstance()) dispatcher->Enqueue(std::move(work));
}

}  // namespace

void InAppUpdateController::Awake() {
    s_instance = this;
    Common::QVNMainThreadDispatcher::Instance();
    _appUpdateManager = std::make_unique<AppUpdateManager>();
    // UpdateStep counts on _loading being true by the time it runs; otherwise it would go straight
    // to OnAppNotUpdated.
    StartCoroutine(CheckUpdate());
}

void InAppUpdateController::Start() { StartUpdate(); }

void InAppUpdateController::OnDestroy() {
    // A newer controller may have registered itself already, and its pointer must stay.
    if (s_instance == this) s_instance = nullptr;
}

void InAppUpdateController::StartUpdate() { StartCoroutine(UpdateStep()); }

engine::Routine InAppUpdateController::CheckUpdate() {
    _loading = true;
    Firebase::FirebaseManager& firebase = Firebase::FirebaseManager::Instance();
    while (!firebase.IsRemoteConfigFetched() && !firebase.IsRemoteConfigFetchError()) co_await engine::NextFrame{};

    const std::string appText = engine::Device::facts().appVersion;
    const std::string latestText = Data::QVNData::LatestVersion();
    const std::optional<AppVersion> app = AppVersion::Parse(appText);
    const std::optional<AppVersion> latest = AppVersion::Parse(latestText);
    // With app "1.2" and latest "1.2.0" the store is asked, since a missing part ranks lowest;
    // equal versions skip the store.
    if (!app || !latest) {
        QDebug::LogWarning(fmt::format("InAppUpdateController: cannot compare the app version \"{}\" with \"{}\"; "
                                       "no update",
                                       appText, latestText));
    } else if (*app < *latest) {
        // Shared ownership, because the store's callback may run after this routine's frame is
        // gone.
        auto answered = std::make_shared<bool>(false);
        auto result = std::make_shared<std::optional<AppUpdateManager::AppUpdateInfo>>();
        _appUpdateManager->GetAppUpdateInfo([answered, result](bool succeeded, AppUpdateManager::AppUpdateInfo info) {
            OnMainThread([answered, result, succeeded, info] {
                if (succeeded) *result = info;
                *answered = true;
            });
        });
        while (!*answered) co_await engine::NextFrame{};
        // A failed answer leaves the result empty, so _isUpdateAvailable stays false.
        if (*result) {
            _appUpdateInfoResult = *result;
            if (_appUpdateInfoResult->updateAvailable) _isUpdateAvailable = true;
        }
    }
    // Reached from all three outcomes of the comparison, or UpdateStep would never get past its
    // wait.
    _loading = false;
}

engine::Routine InAppUpdateController::UpdateStep() {
    while (_loading) co_await engine::NextFrame{};
    // A repeated StartUpdate uses the information stored by the check from Awake; it does not ask
    // the store again.
    if (_isUpdateAvailable && _appUpdateInfoResult) {
        auto returned = std::make_shared<bool>(false);
        _appUpdateManager->StartUpdate(*_appUpdateInfoResult, AppUpdateManager::AppUpdateOptions{false},
                                       [returned](AppUpdateManager::UpdateResult) {
                                           OnMainThread([returned] { *returned = true; });
                                       });
        while (!*returned) co_await engine::NextFrame{};
        QDebug::LogError(kUpdateReturnedError);
    }
    OnAppNotUpdated.Invoke();
}

}  // namespace QuorvaneFoundation::InAppUpdate
