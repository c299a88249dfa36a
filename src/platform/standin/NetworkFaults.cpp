/*
 * Reads fault rates from a sandbox section and applies them to loads and show outcomes by drawing
 * from the backend's random stream. The settings stay unchanged while faults are applied; what
 * carries over from one load to the next is the caller's Burst.
 */
#include "platform/standin/NetworkFaults.h"

#include "engine/Device.h"
#include "platform/standin/SandboxSection.h"
#include "platform/standin/StandInBackend.h"

namespace platform::standin {
namespace {

// A draw against `rate`, taken only when the rate can matter, so rates of 0
// leave the random stream as it was.
bool Chance(double rate) { return rate > 0 && StandInBackend::Get().Uniform() < rate; }

constexpr std::int64_t kMaxBurstLength = 10'000;

}  // namespace

void NetworkFaults::Read(SandboxSection& section) {
    section.ReadSeconds("load_latency_jitter", loadLatencyJitter);
    section.ReadFraction("no_fill_burst_rate", noFillBurstRate);
    section.ReadFraction("timeout_burst_rate", timeoutBurstRate);
    // The lower bound of 1 makes a drawn burst cover at least the load that started it; with 0 it
    // would have no effect.
    section.ReadWhole("burst_length", burstLength, 1, kMaxBurstLength);
    section.ReadFraction("display_failure_rate", displayFailureRate);
    section.ReadFraction("duplicate_callback_rate", duplicateCallbackRate);
    section.ReadFraction("missing_callback_rate", missingCallbackRate);
    section.Read("offline_no_fill", offlineNoFill);
}

double NetworkFaults::Latency(double base) const {
    if (loadLatencyJitter <= 0) return base;
    // With a base of 1.0, a jitter of 1.5 and a draw of 0.5, the latency is 1.75 seconds.
    return base + loadLatencyJitter * StandInBackend::Get().Uniform();
}

NetworkFaults::Load NetworkFaults::ShapeLoad(bool filled, Burst& burst) const {
    // A new burst is drawn only when none is running. Timeouts go first, so the no-fill rate
    // applies just to loads that the timeout draw passed over.
    if (burst.left == 0) {
        if (Chance(timeoutBurstRate)) burst = {burstLength, true};
        else if (Chance(noFillBurstRate)) burst = {burstLength, false};
    }
    // The load that starts a burst counts towards it: with a length of 5, left drops to 4 at once
    // and four more loads follow.
    if (burst.left > 0) {
        --burst.left;
        return burst.timeouts ? Load::Timeout : Load::NoFill;
    }
    if (offlineNoFill &&
        engine::Device::facts().internetReachability == engine::NetworkReachability::NotReachable)
        return Load::NoFill;
    if (filled && Chance(displayFailureRate)) return Load::DisplayFailed;
    return Load::AsDrawn;
}

int NetworkFaults::OutcomeCopies() const {
    // A missing outcome takes precedence, and the duplicate draw is then not taken.
    if (Chance(missingCallbackRate)) return 0;
    if (Chance(duplicateCallbackRate)) return 2;
    return 1;
}

}  // namespace platform::standin
