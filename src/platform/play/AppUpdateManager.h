#pragma once
// The store's in-app update client, simulated: update information (whether
// the request succeeded and whether an update is available) and the start of
// an immediate update. An immediate update that succeeds restarts the app,
// so its answer never comes; one that is cancelled or fails answers with
// that outcome. Answers come on the stand-ins' thread after the latencies of
// the "play" sandbox section; each step leaves an `update` trace line.

#include <functional>

namespace platform::play {

class AppUpdateManager {
public:
    struct AppUpdateInfo {
        bool updateAvailable = false;
        bool immediateAllowed = false;
    };
    struct AppUpdateOptions {
        bool allowAssetPackDeletion = false;
    };
    enum class UpdateResult { Cancelled, Failed };

    using InfoAnswer = std::function<void(bool succeeded, AppUpdateInfo info)>;
    using UpdateAnswer = std::function<void(UpdateResult result)>;

    void GetAppUpdateInfo(InfoAnswer answer);
    void StartUpdate(AppUpdateInfo info, AppUpdateOptions options, UpdateAnswer answer);
};

}  // namespace platform::play
