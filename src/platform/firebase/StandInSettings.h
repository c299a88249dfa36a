#pragma once
// How the simulated Firebase services behave: the "firebase" section of the
// sandbox (platform/standin/Sandbox.h). Defaults answer like a healthy
// device with a reachable back end.
//
//   "firebase": { "dependency_status": "available", "fetch_succeeds": true,
//                 "fetch_completes": true, "registration_token": "...",
//                 "dependency_check_latency": 0.05, "set_defaults_latency": 0.02,
//                 "fetch_latency": 0.4, "activate_latency": 0.02, "messaging_latency": 0.1 }

#include <string>

#include "platform/firebase/DependencyStatus.h"

namespace platform::standin {
class SandboxSection;
}

namespace platform::firebase {

struct StandInSettings {
    static constexpr const char* kSandboxSection = "firebase";

    DependencyStatus dependencyStatus = DependencyStatus::Available;
    // false: the fetch reports a failed status (no network, throttled).
    bool fetchSucceeds = true;
    // false: the fetch task ends without completing, as a cancelled one does.
    bool fetchCompletes = true;
    // Empty: no registration token is ever delivered.
    std::string registrationToken = "stand-in-registration-token";

    // Seconds of unscaled time before each kind of answer arrives.
    double dependencyCheckLatency = 0.05;
    double setDefaultsLatency = 0.02;
    double fetchLatency = 0.4;
    double activateLatency = 0.02;
    double messagingLatency = 0.1;

    // The settings in force: those of the sandbox the stand-in back end
    // uses, or those given to Configure since.
    static StandInSettings Current();
    // For tests that change one setting without writing a document.
    static void Configure(const StandInSettings& settings);
    // The section's members over the defaults.
    static StandInSettings FromSandbox(standin::SandboxSection& section);
};

}  // namespace platform::firebase
