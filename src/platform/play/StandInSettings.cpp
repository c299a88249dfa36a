/*
 * Holds the current store settings for the whole process and builds new ones from a sandbox
 * section. Current and Configure work on the same store, while FromSandbox only returns a value
 * and leaves the store as it was.
 */
#include "platform/play/StandInSettings.h"

#include "platform/standin/VendorStore.h"

namespace platform::play {
namespace {

// A static inside the function is built on the first call, so other start-up code may use it
// without depending on the order in which files are initialised.
standin::VendorStore<StandInSettings>& Store() {
    static standin::VendorStore<StandInSettings> store;
    return store;
}

// Registered at start-up: a sandbox applied before the first read reaches it.
const bool kRegistered = (Store(), true);

}  // namespace

StandInSettings StandInSettings::Current() {
    (void)kRegistered;
    return Store().Get();
}

void StandInSettings::Configure(const StandInSettings& settings) { Store().Set(settings); }

// Begins with the struct's defaults, so a section holding only "update_available": false still
// leaves reviewLaunchLatency at 1.0.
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
