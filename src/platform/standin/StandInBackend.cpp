/*
 * Queues delayed work and runs it in due order on two threads that take turns. Post files an entry
 * in `pending_`; Pump moves the due ones to `ready_`, and from there WorkerLoop or Pump itself
 * takes the entry at `readyNext_`, depending on the thread it asks for. `mutex_` guards the queues
 * and flags and is released while work runs, so work can post more. `workAvailable_` wakes the
 * worker and `idle_` wakes the pump. Vendor registration and sandbox reading stand apart from this
 * and take no lock.
 */
#include "platform/standin/StandInBackend.h"

#include <algorithm>
#include <chrono>
#include <utility>

#include <nlohmann/json.hpp>

#include "engine/GameObject.h"
#include "engine/Log.h"
#include "engine/Scene.h"
#include "engine/Time.h"
#include "platform/standin/SandboxSection.h"
#include "platform/standin/StandInPump.h"

namespace platform::standin {

namespace {

struct Vendor {
    std::string name;
    StandInBackend::VendorReader reader;
};

std::vector<Vendor>& Vendors() {
    static std::vector<Vendor> vendors;
    return vendors;
}

}  // namespace

StandInBackend& StandInBackend::Get() {
    static StandInBackend backend;
    return backend;
}

StandInBackend::~StandInBackend() {
    {
        std::lock_guard lock(mutex_);
        // Set under the lock, so the worker cannot test `stop_`, miss the notify and then sleep
        // for good.
        stop_ = true;
    }
    workAvailable_.notify_all();
    if (worker_.joinable()) worker_.join();
}

void StandInBackend::AddVendor(std::string name, VendorReader reader) {
    for (auto& vendor : Vendors()) {
        if (vendor.name == name) {
            vendor.reader = std::move(reader);
            return;
        }
    }
    Vendors().push_back({std::move(name), std::move(reader)});
}

void StandInBackend::UseSandbox(const Sandbox& sandbox) {
    sandbox_ = sandbox;
    for (const auto& [name, members] : sandbox.Sections().items()) {
        bool known = false;
        for (const auto& vendor : Vendors()) known = known || vendor.name == name;
        if (known) continue;
        std::string names;
        for (const auto& vendor : Vendors()) names += (names.empty() ? "" : ", ") + vendor.name;
        engine::Log::Errorf("{}: no stand-in is called \"{}\"; its section is ignored (known: {})", sandbox.origin(),
                            name, names);
    }
    for (const auto& vendor : Vendors()) {
        SandboxSection section(sandbox, vendor.name);
        vendor.reader(section);
        section.ReportUnknown();
    }
}

void StandInBackend::SetUnixClock(UnixClock clock) {
    std::lock_guard lock(mutex_);
    unixClock_ = std::move(clock);
}

std::int64_t StandInBackend::UnixMilliseconds() const {
    {
        std::lock_guard lock(mutex_);
        // The installed clock runs with `mutex_` held, and the mutex is not recursive, so the
        // clock must not call Post, Uniform or anything else here that locks.
        if (unixClock_) return unixClock_();
    }
    using namespace std::chrono;
    return duration_cast<milliseconds>(system_clock::now().time_since_epoch()).count();
}

void StandInBackend::Seed(std::uint32_t seed) {
    std::lock_guard lock(mutex_);
    random_.seed(seed);
}

double StandInBackend::Uniform() {
    std::lock_guard lock(mutex_);
    return std::uniform_real_distribution<double>(0.0, 1.0)(random_);
}

// Before the first Post `workerId_` is a default id, which matches no running thread, so this is
// false.
bool StandInBackend::OnWorkerThread() const { return std::this_thread::get_id() == workerId_; }

void StandInBackend::Post(double delaySeconds, Work work, Thread thread) {
    const bool fromWorker = OnWorkerThread();
    // Comes before the lock, because EnsurePump and the pump's Awake take `mutex_` themselves.
    if (!fromWorker) EnsurePump();
    std::lock_guard lock(mutex_);
    EnsureWorker();
    // Work posted by work (on either thread) happens during a pump, so the
    // pump's clock is current; otherwise the main thread reads the frame
    // clock, which a new scene resets.
    double base = (fromWorker || pumping_) ? now_ : engine::Time::unscaledTime();
    // A negative delay counts as 0. During a pump at 10.0, a delay of 0.4 gives due 10.4, while 0
    // gives 10.0 and runs within the same pump.
    Entry entry{base + std::max(0.0, delaySeconds), nextSequence_++, std::move(work), thread};
    // The new entry has the highest sequence, so it lands behind others with the same due time and
    // ties keep their posting order.
    auto at = std::upper_bound(pending_.begin(), pending_.end(), entry, [](const Entry& a, const Entry& b) {
        return a.due < b.due || (a.due == b.due && a.sequence < b.sequence);
    });
    pending_.insert(at, std::move(entry));
}

std::size_t StandInBackend::PendingCount() const {
    std::lock_guard lock(mutex_);
    return pending_.size() + (ready_.size() - readyNext_) + (busy_ ? 1 : 0);
}

void StandInBackend::ReleaseDueLocked() {
    // `pending_` is sorted by due time, so the due entries form a prefix: with `now_` at 2.0,
    // entries due at 1.5, 2.0 and 2.1 give `due` = 2.
    std::size_t due = 0;
    while (due < pending_.size() && pending_[due].due <= now_) ++due;
    for (std::size_t i = 0; i < due; ++i) ready_.push_back({std::move(pending_[i].work), pending_[i].thread});
    pending_.erase(pending_.begin(), pending_.begin() + static_cast<std::ptrdiff_t>(due));
}

bool StandInBackend::WorkerDoneLocked() const {
    return !busy_ && (readyNext_ == ready_.size() || ready_[readyNext_].thread == Thread::Main);
}

// An exception leaving the worker's thread function would end the process, and one leaving Pump
// would leave `pumping_` set and finished entries in `ready_`.
void StandInBackend::RunGuarded(Work& work) {
    try {
        work();
    } catch (const std::exception& e) {
        engine::Log::Errorf("stand-in task failed: {}", e.what());
    } catch (...) {
        engine::Log::Error("stand-in task failed");
    }
}

// Ready entries for worker, main, worker run as worker, here, worker: each side stops at the
// other's entry. `now_` stays fixed throughout, so work that keeps reposting itself needs a delay
// above 0 or the loop would not end.
void StandInBackend::Pump(double now) {
    std::unique_lock lock(mutex_);
    now_ = now;
    pumping_ = true;
    for (;;) {
        ReleaseDueLocked();
        if (readyNext_ == ready_.size() && !busy_) break;
        if (WorkerDoneLocked()) {
            // The main thread's turn: the worker has finished everything before it.
            Work work = std::move(ready_[readyNext_++].work);
            lock.unlock();
            RunGuarded(work);
            lock.lock();
            continue;
        }
        workAvailable_.notify_one();
        idle_.wait(lock, [this] { return WorkerDoneLocked(); });
    }
    ready_.clear();
    readyNext_ = 0;
    pumping_ = false;
}

void StandInBackend::Reset() {
    std::unique_lock lock(mutex_);
    // On the worker `busy_` would still be true, so this wait would never end.
    idle_.wait(lock, [this] { return WorkerDoneLocked(); });
    pending_.clear();
    ready_.clear();
    readyNext_ = 0;
    now_ = 0;
    lock.unlock();
    UseSandbox(Sandbox{});
}

// Called with `mutex_` held, which WorkerLoop needs before it can start, so `workerId_` is set
// before any work runs.
void StandInBackend::EnsureWorker() {
    if (worker_.joinable()) return;
    worker_ = std::thread([this] { WorkerLoop(); });
    workerId_ = worker_.get_id();
}

void StandInBackend::EnsurePump() {
    {
        std::lock_guard lock(mutex_);
        if (pump_) return;
    }
    if (!engine::Scene::Current()) return;  // no frames, so nothing could be released anyway
    engine::GameObject* object = engine::GameObject::Create(StandInPump::kObjectName);
    if (!object) return;
    object->DontDestroyOnLoad();
    object->AddComponent<StandInPump>();  // registers itself in Awake
}

void StandInBackend::WorkerLoop() {
    std::unique_lock lock(mutex_);
    for (;;) {
        workAvailable_.wait(lock, [this] {
            return stop_ || (readyNext_ < ready_.size() && ready_[readyNext_].thread == Thread::Worker);
        });
        // At shutdown the work left over may point at torn-down services.
        if (stop_) return;
        Work work = std::move(ready_[readyNext_++].work);
        // Set before unlocking: `readyNext_` has already moved on, so without it the pump would
        // take the running work for finished.
        busy_ = true;
        lock.unlock();
        RunGuarded(work);
        lock.lock();
        busy_ = false;
        // The pump may have more to release (work posted just now with no
        // delay) or main-thread work to run, so it re-checks whenever the
        // worker runs dry.
        if (WorkerDoneLocked()) idle_.notify_all();
    }
}

}  // namespace platform::standin
