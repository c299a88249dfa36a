#include "platform/play/AppUpdateManager.h"

#include "engine/Trace.h"
#include "platform/play/StandInSettings.h"
#include "platform/standin/StandInBackend.h"

namespace platform::play {

void AppUpdateManager::GetAppUpdateInfo(InfoAnswer answer) {
    const StandInSettings settings = StandInSettings::Current();
    engine::Trace::Emit("update", {{"action", "info_request"}});
    // The settings are captured by value: a change made while the request waits does not affect
    // its answer.
    standin::StandInBackend::Get().Post(settings.updateInfoLatency, [settings, answer = std::move(answer)] {
        if (!settings.updateInfoSucceeds) {
            engine::Trace::Emit("update", {{"action", "info_failed"}});
            // A failed request still answers, with false and a default AppUpdateInfo, so callers
            // must check the flag before reading the information.
            if (answer) answer(false, {});
            return;
        }
        // Both members follow the one availability setting, so they cannot disagree here.
        const AppUpdateInfo info{settings.updateAvailable, settings.updateAvailable};
        engine::Trace::Emit("update", {{"action", "info"}, {"available", info.updateAvailable}});
        if (answer) answer(true, info);
    });
}

// The information and options passed in are only traced; the configured outcome alone decides what
// happens.
void AppUpdateManager::StartUpdate(AppUpdateInfo info, AppUpdateOptions options, UpdateAnswer answer) {
    const StandInSettings settings = StandInSettings::Current();
    engine::Trace::Emit("update", {{"action", "start_immediate"},
                                   {"available", info.updateAvailable},
                                   {"allow_asset_pack_deletion", options.allowAssetPackDeletion}});
    standin::StandInBackend::Get().Post(settings.updateLatency, [settings, answer = std::move(answer)] {
        switch (settings.updateOutcome) {
        case UpdateOutcome::Restart:
            // A real device restarts into the new build here; nothing returns.
            engine::Trace::Emit("update", {{"action", "restart"}});
            // The answer is not called on this path, so a caller must not rely on it to continue.
            return;
        case UpdateOutcome::Cancelled:
            engine::Trace::Emit("update", {{"action", "returned"}, {"result", "cancelled"}});
            if (answer) answer(UpdateResult::Cancelled);
            return;
        case UpdateOutcome::Failed:
            engine::Trace::Emit("update", {{"action", "returned"}, {"result", "failed"}});
            if (answer) answer(UpdateResult::Failed);
            return;
        }
    });
}

}  // namespace platform::play
