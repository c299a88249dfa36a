#pragma once
// The thread on which every simulated vendor SDK (Firebase, attribution,
// consent, the advert networks, the store) answers, as the real ones answer
// on threads of their own, and the keeper of what they share: the sandbox
// document that sets their behaviour and the Unix clock they stamp with.
//
// Work is posted with a delay in unscaled seconds and runs on the worker
// thread once it is due. Due work is released only by Pump, which the main
// thread calls once a frame (StandInPump) and which waits until the worker
// has finished everything due. That wait is the trade-off that keeps runs
// replayable: callbacks really cross threads (they must go through the
// main-thread dispatcher), yet they always land in the same frame, and the
// worker never runs while the main thread does, so the log and the files it
// touches are never shared concurrently.
//
// A vendor told to call back on the main thread (as some SDKs can be) posts
// with Thread::Main: such work runs inside Pump on the pumping thread, in the
// same due order as the worker's, once the worker has finished what came
// before it.

#include <condition_variable>
#include <cstdint>
#include <functional>
#include <string>
#include <mutex>
#include <random>
#include <thread>
#include <vector>

#include "engine/InplaceFunction.h"
#include "platform/standin/Sandbox.h"

namespace platform::standin {

class SandboxSection;
class StandInPump;

class StandInBackend {
public:
    // Kept inline: an answer that holds its view and a few values queues
    // without allocating.
    using Work = engine::InplaceFunction<void(), 64>;
    // Reads a vendor's section into that vendor's settings; called with an
    // empty section to restore the defaults.
    using VendorReader = std::function<void(SandboxSection& section)>;
    using UnixClock = std::function<std::int64_t()>;  // Unix milliseconds
    enum class Thread { Worker, Main };

    static StandInBackend& Get();

    StandInBackend(const StandInBackend&) = delete;
    StandInBackend& operator=(const StandInBackend&) = delete;
    ~StandInBackend();

    // Each vendor stand-in registers its section once, at start-up.
    static void AddVendor(std::string name, VendorReader reader);
    // Main thread, while no work runs: hands every vendor its section (and
    // the defaults to those without one); a section no vendor owns costs an
    // error line.
    void UseSandbox(const Sandbox& sandbox);
    const Sandbox& CurrentSandbox() const { return sandbox_; }

    // The clock the stand-ins stamp times with (a fetch's age, a revenue
    // record). The kit installs its own clock here, so the stand-ins and the
    // kit never disagree about the time; an empty clock is the wall clock.
    void SetUnixClock(UnixClock clock);
    std::int64_t UnixMilliseconds() const;

    // The stand-ins' own random stream (fill rates and the like), apart from
    // the game's, so a stand-in's draws never shift the game's. The run
    // seeds it, so a run replays exactly. Any thread.
    void Seed(std::uint32_t seed);
    // A number in [0, 1).
    double Uniform();

    // Any thread. From the main thread this also makes sure a pump exists in
    // the current scene, since nothing else would release the work.
    void Post(double delaySeconds, Work work, Thread thread = Thread::Worker);
    // Main thread: runs all work due at `now` (including work that due work
    // posts with no delay) and returns when the worker is idle.
    void Pump(double now);
    bool OnWorkerThread() const;
    std::size_t PendingCount() const;

    // Forgets pending work and gives every vendor its defaults; for tests and
    // for a host that restarts the services. Never call it from the worker.
    void Reset();

private:
    friend class StandInPump;

    struct Entry {
        double due;
        std::uint64_t sequence;
        Work work;
        Thread thread;
    };
    struct Ready {
        Work work;
        Thread thread;
    };

    StandInBackend() = default;
    void EnsureWorker();
    void EnsurePump();
    void WorkerLoop();
    void ReleaseDueLocked();
    // Nothing runs on the worker and the next ready work, if any, is the main thread's.
    bool WorkerDoneLocked() const;
    static void RunGuarded(Work& work);

    mutable std::mutex mutex_;
    std::condition_variable workAvailable_;
    std::condition_variable idle_;
    std::vector<Entry> pending_;  // kept sorted by (due, sequence)
    std::vector<Ready> ready_;    // released, in order
    std::size_t readyNext_ = 0;
    bool busy_ = false;
    bool stop_ = false;
    bool pumping_ = false;
    double now_ = 0;
    std::uint64_t nextSequence_ = 0;
    Sandbox sandbox_;
    UnixClock unixClock_;
    std::mt19937 random_{5489u};
    std::thread worker_;
    std::thread::id workerId_;
    StandInPump* pump_ = nullptr;  // set and cleared by the pump itself
};

}  // namespace platform::standin
