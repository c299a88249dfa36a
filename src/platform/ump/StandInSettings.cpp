/*
 * Holds the consent service's answers for the whole process in one function-local store, which
 * Configure replaces and Current reads. FromSandbox only parses a section into a new value; it
 * does not store it.
 */
#include "platform/ump/StandInSettings.h"

#include "platform/standin/VendorStore.h"

namespace platform::ump {
namespace {

standin::VendorStore<StandInSettings>& Store() {
    static standin::VendorStore<StandInSettings> store;
    return store;
}

// Registered at start-up: a sandbox applied before the first read reaches it.
const bool kRegistered = (Store(), true);

}  // namespace

// Returns a copy, so a later Configure does not change settings a caller already holds.
StandInSettings StandInSettings::Current() {
    (void)kRegistered;
    return Store().Get();
}

void StandInSettings::Configure(const StandInSettings& settings) { Store().Set(settings); }

StandInSettings StandInSettings::FromSandbox(standin::SandboxSection& section) {
    StandInSettings s;
    section.ReadChoice("update", s.update, {{"ok", UpdateAnswer::Ok}, {"error", UpdateAnswer::Error}});
    section.ReadChoice("form", s.form,
                       {{"not_required", FormAnswer::NotRequired},
                        {"required", FormAnswer::Required},
                        {"error", FormAnswer::Error}});
    section.ReadSeconds("update_latency", s.updateLatency);
    section.ReadSeconds("form_latency", s.formLatency);
    section.ReadSeconds("dismiss_after", s.dismissAfter);
    // Comes after the five reads, when every key this section knows has been asked for.
    section.ReportUnknown();
    return s;
}

}  // namespace platform::ump
