#include "platform/firebase/StandInSettings.h"

#include <mutex>

#include "platform/standin/SandboxSection.h"
#include "platform/standin/StandInBackend.h"

namespace platform::firebase {
namespace {

struct Store {
    std::mutex mutex;
    StandInSettings settings;
};

Store& Settings() {
    static Store store;
    return store;
}

// The back end hands this vendor its section whenever a sandbox is applied.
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
    using Status = DependencyStatus;
    StandInSettings s;
    section.ReadChoice("dependency_status", s.dependencyStatus,
                       {{"available", Status::Available},
                        {"unavailable_disabled", Status::UnavailableDisabled},
                        {"unavailable_invalid", Status::UnavailableInvalid},
                        {"unavailable_missing", Status::UnavailableMissing},
                        {"unavailable_permission", Status::UnavailablePermission},
                        {"unavailable_updaterequired", Status::UnavailableUpdaterequired},
                        {"unavailable_updating", Status::UnavailableUpdating},
                        {"unavailable_other", Status::UnavailableOther}});
    section.Read("fetch_succeeds", s.fetchSucceeds);
    section.Read("fetch_completes", s.fetchCompletes);
    section.Read("registration_token", s.registrationToken);
    section.ReadSeconds("dependency_check_latency", s.dependencyCheckLatency);
    section.ReadSeconds("set_defaults_latency", s.setDefaultsLatency);
    section.ReadSeconds("fetch_latency", s.fetchLatency);
    section.ReadSeconds("activate_latency", s.activateLatency);
    section.ReadSeconds("messaging_latency", s.messagingLatency);
    return s;
}

}  // namespace platform::firebase
