#include "platform/ump/StandInSettings.h"

#include <mutex>

#include "platform/standin/SandboxSection.h"
#include "platform/standin/StandInBackend.h"

namespace platform::ump {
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
    section.ReadChoice("update", s.update, {{"ok", UpdateAnswer::Ok}, {"error", UpdateAnswer::Error}});
    section.ReadChoice("form", s.form,
                       {{"not_required", FormAnswer::NotRequired},
                        {"required", FormAnswer::Required},
                        {"error", FormAnswer::Error}});
    section.ReadSeconds("update_latency", s.updateLatency);
    section.ReadSeconds("form_latency", s.formLatency);
    section.ReadSeconds("dismiss_after", s.dismissAfter);
    section.ReportUnknown();
    return s;
}

}  // namespace platform::ump
