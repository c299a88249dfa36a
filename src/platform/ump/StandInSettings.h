#pragma once
// How the simulated consent service (the User Messaging Platform) answers:
// the "ump" section of the sandbox (platform/standin/Sandbox.h).
//
//   "ump": { "update": "ok", "form": "required", "update_latency": 0.2,
//            "form_latency": 0.3, "dismiss_after": 2.0 }
//
// "update" is "ok" or "error"; "form" is "not_required" (no form, answered
// without error), "required" (the "Privacy choices" form is shown until its
// button is pressed or `dismiss_after` seconds pass, then answered without
// error) or "error". The defaults answer like a device outside the consent
// regions: no form.

#include <string>

namespace platform::standin {
class SandboxSection;
}

namespace platform::ump {

struct StandInSettings {
    static constexpr const char* kSandboxSection = "ump";

    enum class UpdateAnswer { Ok, Error };
    enum class FormAnswer { NotRequired, Required, Error };

    UpdateAnswer update = UpdateAnswer::Ok;
    FormAnswer form = FormAnswer::NotRequired;
    double updateLatency = 0.2;
    double formLatency = 0.3;
    // A shown form answers by itself after this long, so unattended runs end.
    double dismissAfter = 2.0;

    static StandInSettings Current();
    static void Configure(const StandInSettings& settings);
    static StandInSettings FromSandbox(standin::SandboxSection& section);
};

}  // namespace platform::ump
