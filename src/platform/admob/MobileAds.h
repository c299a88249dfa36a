#pragma once
// Start-up of the simulated AdMob SDK. Initialize answers once, after the
// sandbox's "initialization_latency", on the calling thread the sandbox
// names; with "initialization_completes" false it never answers, as a real
// SDK that hangs. Later calls after a completed start answer at once.

#include <functional>
#include <string>

namespace platform::admob {

struct InitializationStatus {
    bool Ready = true;
    std::string Description = "stand-in adapters ready";
};

class MobileAds {
public:
    using InitCompleteCallback = std::function<void(const InitializationStatus&)>;

    static void Initialize(InitCompleteCallback onComplete);
    static bool IsInitialized();
    // Forgets the start; for tests and a host restarting the services.
    static void Reset();
};

}  // namespace platform::admob
