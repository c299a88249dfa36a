/*
 * Holds the settings in force in one store shared by the whole process and builds a settings value
 * from a sandbox section. Current and Configure both go through the store.
 */
#include "platform/firebase/StandInSettings.h"

#include "platform/standin/VendorStore.h"

namespace platform::firebase {
namespace {

standin::VendorStore<StandInSettings>& Store() {
    // Built on the first call, so code that runs during another file's static initialisation also
    // gets a finished store.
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

// Takes a whole set of settings, not a patch: to change one field, start from a copy of Current().
void StandInSettings::Configure(const StandInSettings& settings) { Store().Set(settings); }

StandInSettings StandInSettings::FromSandbox(standin::SandboxSection& section) {
    using Status = DependencyStatus;
    // Starts from the member defaults, so a section holding only a fetch_latency of 2 gives
    // fetchLatency 2 and leaves activateLatency at 0.02.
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
