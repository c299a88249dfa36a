#pragma once
// The faults an advert network's stand-in injects on top of its fill rate and
// outcome scripts, read from the network's own sandbox section with the same
// member names for every network:
//
//   "levelplay": { "load_latency_jitter": 1.5,        // up to this much more per load, seconds
//                  "no_fill_burst_rate": 0.02,        // share of loads that start a burst ...
//                  "timeout_burst_rate": 0.01,        // ... of no-fills or of loads that never answer
//                  "burst_length": 6,                 // loads in one burst
//                  "display_failure_rate": 0.05,      // share of fills that fail when shown
//                  "duplicate_callback_rate": 0.05,   // share of show outcomes told twice
//                  "missing_callback_rate": 0.02,     // share of show outcomes never told
//                  "offline_no_fill": true }          // loads fail while the device is offline
//
// Every rate defaults to 0, so a sandbox without these members behaves (and
// draws from the stand-ins' random stream) exactly as before. Draws are taken
// only for rates above 0.

#include <cstdint>

namespace platform::standin {

class SandboxSection;

struct NetworkFaults {
    double loadLatencyJitter = 0;
    double noFillBurstRate = 0;
    double timeoutBurstRate = 0;
    std::int64_t burstLength = 5;
    double displayFailureRate = 0;
    double duplicateCallbackRate = 0;
    double missingCallbackRate = 0;
    bool offlineNoFill = false;

    // Where a format's burst has got to; one per format, kept with the
    // vendor's script cursors.
    struct Burst {
        std::int64_t left = 0;
        bool timeouts = false;
    };

    // What a load comes to once the faults had their say.
    enum class Load { AsDrawn, NoFill, Timeout, DisplayFailed };

    void Read(SandboxSection& section);

    // The base latency plus this load's share of the jitter. Any thread.
    double Latency(double base) const;
    // Over a load whose own outcome (script or fill rate) was a fill when
    // `filled`: a burst under way or starting, the device being offline, or
    // a display failure drawn. Any thread; the caller holds the burst's lock.
    Load ShapeLoad(bool filled, Burst& burst) const;
    // The same, in a network's own outcome type (each names its outcomes
    // Fill, NoFill, Timeout and DisplayFailed), over the outcome it drew.
    template <typename Outcome>
    Outcome Shape(Outcome drawn, Burst& burst) const {
        switch (ShapeLoad(drawn == Outcome::Fill, burst)) {
            case Load::NoFill: return Outcome::NoFill;
            case Load::Timeout: return Outcome::Timeout;
            case Load::DisplayFailed: return Outcome::DisplayFailed;
            case Load::AsDrawn: break;
        }
        return drawn;
    }
    // How many times a show's outcome is told: 1, 0 (missing) or 2 (duplicated).
    int OutcomeCopies() const;
};

}  // namespace platform::standin
