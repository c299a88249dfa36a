#pragma once
// How the simulated Firebase services behave. Defaults answer like a healthy
// device with a reachable back end; tests and the desktop program change
// them through StandInBackend::Configure before the kit starts.

#include <string>

#include "platform/firebase/DependencyStatus.h"

namespace platform::firebase {

struct StandInSettings {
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
};

}  // namespace platform::firebase
