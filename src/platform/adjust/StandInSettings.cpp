/*
 * Keeps the current settings in one shared store, which Configure writes and Current reads as a
 * copy. FromSandbox builds a complete set from a sandbox section.
 */
#include "platform/adjust/StandInSettings.h"

#include "platform/standin/VendorStore.h"

namespace platform::adjust {
namespace {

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

StandInSettings StandInSettings::FromSandbox(standin::SandboxSection& section) {
    // Begins with the defaults from the header.
    StandInSettings s;
    section.Read("adid", s.adid);
    // Read into an optional, so "never" stays distinct from a delay of 0.
    section.ReadSecondsOrNever("adid_delay", s.adidDelay);
    section.Read("google_ad_id", s.googleAdId);
    section.ReadSeconds("google_ad_id_latency", s.googleAdIdLatency);
    section.Read("deferred_deep_link", s.deferredDeepLink);
    return s;
}

}  // namespace platform::adjust
