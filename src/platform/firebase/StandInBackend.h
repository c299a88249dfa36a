#pragma once
// The thread on which the simulated Firebase services answer, as the real
// ones answer on threads of their own.
//
// Work is posted with a delay in unscaled seconds and runs on the worker
// thread once it is due. Due work is released only by Pump, which the main
// thread calls once a frame (StandInPump) and which waits until the worker
// has finished everything due. That wait is the trade-off that keeps runs
// replayable: callbacks really cross threads (they must go through the
// main-thread dispatcher), yet they always land in the same frame, and the
// worker never runs while the main thread does, so the log and the files it
// touches are never shared concurrently.

#include <condition_variable>
#include <cstdint>
#include <functional>
#include <mutex>
#include <thread>
#include <vector>

#include "platform/firebase/StandInSettings.h"

namespace platform::firebase {

class StandInPump;

class StandInBackend {
public:
    using Work = std::function<void()>;

    static StandInBackend& Get();

    StandInBackend(const StandInBackend&) = delete;
    StandInBackend& operator=(const StandInBackend&) = delete;
    ~StandInBackend();

    StandInSettings Settings() const;
    void Configure(const StandInSettings& settings);

    // Any thread. From the main thread this also makes sure a pump exists in
    // the current scene, since nothing else would release the work.
    void Post(double delaySeconds, Work work);
    // Main thread: runs all work due at `now` (including work that due work
    // posts with no delay) and returns when the worker is idle.
    void Pump(double now);
    bool OnWorkerThread() const;
    std::size_t PendingCount() const;

    // Forgets pending work and restores the default settings; for tests and
    // for a host that restarts the services. Never call it from the worker.
    void Reset();

private:
    friend class StandInPump;

    struct Entry {
        double due;
        std::uint64_t sequence;
        Work work;
    };

    StandInBackend() = default;
    void EnsureWorker();
    void EnsurePump();
    void WorkerLoop();
    void ReleaseDueLocked();

    mutable std::mutex mutex_;
    std::condition_variable workAvailable_;
    std::condition_variable idle_;
    std::vector<Entry> pending_;  // kept sorted by (due, sequence)
    std::vector<Work> ready_;     // released, in order
    std::size_t readyNext_ = 0;
    bool busy_ = false;
    bool stop_ = false;
    double now_ = 0;
    std::uint64_t nextSequence_ = 0;
    StandInSettings settings_;
    std::thread worker_;
    std::thread::id workerId_;
    StandInPump* pump_ = nullptr;  // set and cleared by the pump itself
};

}  // namespace platform::firebase
