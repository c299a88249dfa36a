#pragma once
// How the simulated attribution service behaves: the "adjust" section of the
// sandbox (platform/standin/Sandbox.h). Defaults answer like a healthy,
// online device.
//
//   "adjust": { "adid": "...", "adid_delay": 0.5, "google_ad_id": "...",
//               "google_ad_id_latency": 0.1, "deferred_deep_link": "" }
//
// "adid_delay" may be "never": the device is never given an Adjust id (a
// first launch offline), so it reads empty for the whole run.

#include <optional>
#include <string>

namespace platform::standin {
class SandboxSection;
}

namespace platform::adjust {

struct StandInSettings {
    static constexpr const char* kSandboxSection = "adjust";

    // The Adjust id the service assigns, and how long after the start it
    // arrives; no delay: never.
    std::string adid = "4f1c2a9e7b3d5f60a8c1e2d3b4a59687";
    std::optional<double> adidDelay = 0.5;
    // The Google advertising id, and how long a request for it takes.
    std::string googleAdId = "7e3a1b52-0c4d-4e6f-9a8b-1c2d3e4f5a6b";
    double googleAdIdLatency = 0.1;
    // Given to a deferred deep-link receiver right after the start; empty:
    // the install came with none.
    std::string deferredDeepLink;

    static StandInSettings Current();
    // For tests that change one setting without writing a document.
    static void Configure(const StandInSettings& settings);
    static StandInSettings FromSandbox(standin::SandboxSection& section);
};

}  // namespace platform::adjust
