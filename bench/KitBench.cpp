// The kit's steady background work: the hand-over that polls for the Adjust
// id every 200 ms of the kit clock may run for a whole session (a device
// that is never given an id), so a frame with it waiting, and a poll, must
// allocate nothing.

#include <benchmark/benchmark.h>

#include "AllocationCounter.h"
#include "engine/Scene.h"
#include "kit/common/KitClock.h"
#include "kit/mmp/MMPManager.h"
#include "platform/adjust/Adjust.h"
#include "platform/adjust/StandInSettings.h"
#include "platform/standin/StandInBackend.h"

namespace {

void BM_AdidHandOverPollingFrame(benchmark::State& state) {
    using QuorvaneFoundation::Common::KitClock;
    using QuorvaneFoundation::MMP::MMPManager;
    engine::Scene scene;
    KitClock::UseFixedEpoch();
    platform::adjust::StandInSettings never;
    never.adidDelay.reset();
    platform::adjust::StandInSettings::Configure(never);
    MMPManager::Instance().Initialize();
    scene.RunFor(1.0);  // first-use allocations: the dispatcher, the pump, the events file

    bench::AllocationCounter allocations(state);
    for (auto _ : state) scene.Step(scene.fixedStep());  // every twelfth frame polls
    allocations.Report();
    // 1 while the hand-over still waits; 0 would mean nothing was measured.
    state.counters["routines"] = static_cast<double>(scene.routines().RunningCount());

    MMPManager::ResetInstance();
    platform::adjust::Adjust::Reset();
    platform::adjust::StandInSettings::Configure({});
    platform::standin::StandInBackend::Get().Reset();
    KitClock::UseWallClock();
}
BENCHMARK(BM_AdidHandOverPollingFrame);

}  // namespace
