#pragma once
// How the simulated AdMob network behaves: the "admob" section of the
// sandbox (platform/standin/Sandbox.h). Defaults: everything fills after
// half a second and pays a little.
//
//   "admob": { "fill": 1, "app_open_fill": 0.5, "banner_outcomes": ["no_fill", "fill"],
//              "initialization_completes": true, "initialization_latency": 0.3,
//              "load_latency": 0.5, "timeout_latency": 8, "impression_latency": 0.1,
//              "close_after": 0, "close_delay": 3, "reward_after": 5, "calling_thread": "worker",
//              "paid_micros": 1500, "interstitial_paid_micros": 8000, "currency": "USD" }
//
// Each format (AdFormatName) has "<format>_fill" (0 to 1, over "fill"),
// "<format>_outcomes" (a script of load outcomes used before the fill rate:
// "fill", "no_fill", "timeout" or "display_failed", the last loading fine and
// failing at its show) and "<format>_paid_micros" (over "paid_micros").
// "close_after" 0 leaves a shown full-screen advert up until it is closed;
// "close_delay" is when the close button of a non-rewarded one appears.
// The shared fault members (latency jitter, bursts, display failures,
// duplicate and missing show outcomes, offline loads) are those of
// platform/standin/NetworkFaults.h; they apply to the full-screen formats.

#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "platform/admob/AdFormat.h"
#include "platform/standin/NetworkFaults.h"
#include "platform/standin/StandInBackend.h"

namespace platform::standin {
class SandboxSection;
}

namespace platform::admob {

struct StandInSettings {
    static constexpr const char* kSandboxSection = "admob";
    // A paid value beyond this (1,000 of the currency for one impression) is
    // a typo, not a price.
    static constexpr std::int64_t kMaxPaidMicros = 1'000'000'000;

    enum class Outcome { Fill, NoFill, Timeout, DisplayFailed };

    struct Format {
        double fill = 1.0;
        std::vector<Outcome> outcomes;  // used up one per load, then the fill rate decides
        std::int64_t paidMicros = 1500;
    };

    std::array<Format, kAdFormatNames.size()> formats{};
    // false: MobileAds.Initialize never reports back.
    bool initializationCompletes = true;

    // Seconds of unscaled time before each kind of answer.
    double initializationLatency = 0.3;
    double loadLatency = 0.5;
    double timeoutLatency = 8.0;
    double impressionLatency = 0.1;
    // 0: a shown full-screen advert stays until it is closed.
    double closeAfter = 0.0;
    // Seconds until an interstitial's or app-open advert's close button shows.
    double closeDelay = 3.0;
    double rewardAfter = 5.0;

    standin::StandInBackend::Thread callingThread = standin::StandInBackend::Thread::Worker;
    std::string currency = "USD";
    standin::NetworkFaults faults;

    Format& For(AdFormat format) { return formats[static_cast<std::size_t>(format)]; }
    const Format& For(AdFormat format) const { return formats[static_cast<std::size_t>(format)]; }

    // The settings in force: those of the sandbox the stand-in back end
    // uses, or those given to Configure since.
    static StandInSettings Current();
    // Also starts every format's outcome script again.
    static void Configure(const StandInSettings& settings);
    // The section's members over the defaults.
    static StandInSettings FromSandbox(standin::SandboxSection& section);

    // Posts a network answer to run after `delaySeconds` on the calling
    // thread the settings in force name. Any thread.
    static void PostAnswer(double delaySeconds, standin::StandInBackend::Work answer);

    // The outcome of the next load of `format`: the next scripted one, else
    // a draw against the fill rate. Any thread.
    static Outcome NextLoadOutcome(AdFormat format);
};

}  // namespace platform::admob
