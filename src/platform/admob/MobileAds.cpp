/*
 * Simulates the network's start-up: Initialize posts an answer that sets the shared flag and then
 * calls back, and Reset returns to the state before it.
 */
#include "platform/admob/MobileAds.h"

#include <atomic>
#include <memory>
#include <utility>

#include "engine/Log.h"
#include "platform/admob/StandInSettings.h"

namespace platform::admob {
namespace {

std::atomic<bool> s_initialized{false};
// Bumped by Reset, so an answer posted before it is dropped.
std::atomic<int> s_generation{0};

}  // namespace

void MobileAds::Initialize(InitCompleteCallback onComplete) {
    const StandInSettings settings = StandInSettings::Current();
    if (s_initialized) {
        // Once initialised, a repeated call is still answered through the queue, without the
        // start-up latency.
        StandInSettings::PostAnswer(0.0, [onComplete = std::move(onComplete)] {
            if (onComplete) onComplete(InitializationStatus{});
        });
        return;
    }
    if (!settings.initializationCompletes) {
        engine::Log::Warning("admob stand-in: initialisation is set never to complete; adverts that wait for it never load");
        return;
    }
    const int generation = s_generation;
    StandInSettings::PostAnswer(settings.initializationLatency, [generation, onComplete = std::move(onComplete)] {
        // If Reset moved the generation from 0 to 1 meanwhile, an answer holding 0 neither sets
        // the flag nor calls back.
        if (generation != s_generation) return;
        s_initialized = true;
        if (onComplete) onComplete(InitializationStatus{});
    });
}

bool MobileAds::IsInitialized() { return s_initialized; }

void MobileAds::Reset() {
    s_initialized = false;
    ++s_generation;
}

}  // namespace platform::admob
