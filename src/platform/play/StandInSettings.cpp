#include "platform/play/StandInSettings.h"

#include <mutex>

#include "platform/standin/SandboxSection.h"
#include "platform/standin/StandInBackend.h"

namespace platform::play {
namespace {

struct Store {
    std::mutex mutex;
    StandInSettings settings;
};

Store& Settings() {
    static Store store;
    return store;
}

const bool kRegistered = [] {
    standin::StandInBackend::AddVendor(StandInSettings::kSandboxSection, [](standin::SandboxSection& section) {
        StandInSettings::Configure(StandInSettings::FromSandbox(section));
    });
    return true;
}();

}  // namespace

StandInSettings StandInSettings::Current() {
    (void)kRegistered;
    std::lock_guard lock(Settings().mutex);
    return Settings().settings;
}

void StandInSettings::Configure(const StandInSettings& settings) {
    std::lock_guard lock(Settings().mutex);
    Settings().settings = settings;
}

StandInSettings StandInSettings::FromSandbox(standin::SandboxSection& section) {
    StandInSettings s;
    section.Read("review_request_succeeds", s.reviewRequestSucceeds);
    section.Read("review_launch_succeeds", s.reviewLaunchSucceeds);
    section.Read("update_info_succeeds", s.updateInfoSucceeds);
    section.Read("update_available", s.updateAvailable);
    section.ReadChoice("update_outcome", s.updateOutcome,
                       {{"restart", UpdateOutcome::Restart},
                        {"cancelled", UpdateOutcome::Cancelled},
                        {"failed", UpdateOutcome::Failed}});
    section.ReadSeconds("review_request_latency", s.reviewRequestLatency);
    section.ReadSeconds("review_launch_latency", s.reviewLaunchLatency);
    section.ReadSeconds("update_info_latency", s.updateInfoLatency);
    section.ReadSeconds("update_latency", s.updateLatency);
    return s;
}

}  // namespace platform::play
