#pragma once
// How the simulated LevelPlay network behaves: the "levelplay" section of the
// sandbox (platform/standin/Sandbox.h). The defaults fill every load after
// 0.5 s with small revenue values and call back on the SDK's own thread.
//
//   "levelplay": { "fill": 1, "fill_interstitial": 0.5, "load_latency": 0.5,
//                  "interstitial_outcomes": ["no_fill", "fill", "display_failed", "timeout"],
//                  "rewarded_outcomes": [...], "banner_outcomes": [...], "mrec_outcomes": [...],
//                  "callback_thread": "worker", "duplicate_callbacks": false,
//                  "revenue_rewarded": 0.012, "ad_network": "ironSource", "instance_name": "Bidding",
//                  "impression_missing": ["revenue"], "init_succeeds": true, "init_latency": 0.2,
//                  "interstitial_close_delay": 3, "rewarded_duration": 5, "auto_close": 6 }
//
// A load takes the next entry of its format's outcome script; once the
// script is used up, it fills with the format's fill rate (drawn from the
// stand-ins' random stream, which the run's seed seeds). The shared fault
// members (latency jitter, bursts, display failures, duplicate and missing
// show outcomes, offline loads) are those of platform/standin/NetworkFaults.h.

#include <cstdint>
#include <string>
#include <vector>

#include "platform/standin/NetworkFaults.h"

namespace platform::standin {
class SandboxSection;
}

namespace platform::levelplay {

enum class LoadOutcome {
    Fill,
    NoFill,
    // The load never answers.
    Timeout,
    // Loads, then fails to display when shown.
    DisplayFailed,
};

// The formats the stand-in keeps apart: MRECs are banner objects of their own size.
enum class StandInFormat { Interstitial, Rewarded, Banner, Mrec };
inline constexpr int kStandInFormatCount = 4;

// The thread notifications arrive on. The SDK's own (the worker) is what the
// adapter expects; "main" is the other half of a wrong-thread test.
enum class CallbackThread { Worker, Main };

struct StandInSettings {
    static constexpr const char* kSandboxSection = "levelplay";

    struct PerFormat {
        double fill = 1;
        std::vector<LoadOutcome> outcomes;
        double revenue = 0;
    };
    // Indexed by StandInFormat.
    PerFormat formats[kStandInFormatCount] = {{1, {}, 0.004}, {1, {}, 0.012}, {1, {}, 0.0004}, {1, {}, 0.0008}};

    double loadLatency = 0.5;
    double initLatency = 0.2;
    bool initSucceeds = true;
    // false: the initialisation never answers.
    bool initCompletes = true;
    // The SDK tries again after a rewarded video it could not load.
    double rewardedRetryDelay = 10;
    // The maximal adaptive banner height the device reports, device-independent units.
    int adaptiveBannerHeight = 60;

    CallbackThread callbackThread = CallbackThread::Worker;
    // Every notification of a show's outcome arrives twice.
    bool duplicateCallbacks = false;

    // The impression's texts; an empty placement reports the show's own.
    std::string adNetwork = "ironSource";
    std::string instanceName = "Bidding";
    std::string placement;
    // Members left out of every impression: "ad_unit", "placement",
    // "ad_network", "instance_name", "revenue".
    std::vector<std::string> impressionMissing;

    // The test advert: an interstitial can be closed after this long, a
    // rewarded video earns its reward after this long, and a shown advert
    // closes itself after `autoClose` seconds when that is from 0.
    double interstitialCloseDelay = 3;
    double rewardedDuration = 5;
    double autoClose = -1;

    standin::NetworkFaults faults;

    // One load's latency: the base one and its share of the jitter.
    double LoadDelay() const { return faults.Latency(loadLatency); }

    PerFormat& Of(StandInFormat format) { return formats[static_cast<int>(format)]; }
    const PerFormat& Of(StandInFormat format) const { return formats[static_cast<int>(format)]; }

    // The settings in force: those of the sandbox the stand-in back end
    // uses, or those given to Configure since.
    static StandInSettings Current();
    // For tests that change a setting without writing a document. Also
    // restarts every outcome script.
    static void Configure(const StandInSettings& settings);
    // The section's members over the defaults.
    static StandInSettings FromSandbox(standin::SandboxSection& section);

    // The outcome of the next load of `format`: the script's next entry, or
    // a draw against the fill rate.
    static LoadOutcome NextOutcome(StandInFormat format);
};

}  // namespace platform::levelplay
