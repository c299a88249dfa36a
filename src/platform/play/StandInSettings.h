#pragma once
// How the simulated Google Play store services behave: the "play" section of
// the sandbox (platform/standin/Sandbox.h). Defaults answer like a healthy
// device whose store knows a newer build.
//
//   "play": { "review_request_succeeds": true, "review_launch_succeeds": true,
//             "update_info_succeeds": true, "update_available": true,
//             "update_outcome": "restart",
//             "review_request_latency": 0.3, "review_launch_latency": 1.0,
//             "update_info_latency": 0.3, "update_latency": 1.0 }
//
// update_outcome says how an immediate update ends: "restart" (it succeeds,
// and the app would restart: no answer ever comes), "cancelled" or "failed"
// (the update screen returns to the app).

namespace platform::standin {
class SandboxSection;
}

namespace platform::play {

enum class UpdateOutcome { Restart, Cancelled, Failed };

struct StandInSettings {
    static constexpr const char* kSandboxSection = "play";

    bool reviewRequestSucceeds = true;
    bool reviewLaunchSucceeds = true;
    bool updateInfoSucceeds = true;
    bool updateAvailable = true;
    UpdateOutcome updateOutcome = UpdateOutcome::Restart;

    // Seconds of unscaled time before each answer arrives.
    double reviewRequestLatency = 0.3;
    double reviewLaunchLatency = 1.0;
    double updateInfoLatency = 0.3;
    double updateLatency = 1.0;

    static StandInSettings Current();
    static void Configure(const StandInSettings& settings);
    static StandInSettings FromSandbox(standin::SandboxSection& section);
};

}  // namespace platform::play
