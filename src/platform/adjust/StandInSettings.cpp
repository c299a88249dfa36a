#include "platform/adjust/StandInSettings.h"

#include <mutex>

#include "platform/standin/SandboxSection.h"
#include "platform/standin/StandInBackend.h"

namespace platform::adjust {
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
    StandInSettings s;
    section.Read("adid", s.adid);
    section.ReadSecondsOrNever("adid_delay", s.adidDelay);
    section.Read("google_ad_id", s.googleAdId);
    section.ReadSeconds("google_ad_id_latency", s.googleAdIdLatency);
    section.Read("deferred_deep_link", s.deferredDeepLink);
    return s;
}

}  // namespace platform::adjust
