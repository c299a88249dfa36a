#pragma once
// Runs work handed over from other threads (vendor SDK callbacks) on the main
// loop: once per frame, in the engine's early-update step, every queued item
// runs in the order queued, and items queued while the queue drains run in
// the same frame.
//
// One recursive mutex guards the queue. It is held while an item runs, so a
// producer thread waits for the item to finish; recursive, because an item
// may queue more work on the main thread. Never wait on another thread from
// inside an item: that thread may be waiting for this lock.
//
// A routine's frame comes from the engine's main-thread allocator, so work
// that needs more than one frame is queued as a function that builds the
// routine; the drain builds it on the main thread.

#include <atomic>
#include <mutex>
#include <vector>

#include "engine/Component.h"
#include "engine/InplaceFunction.h"
#include "engine/Routine.h"

namespace QuorvaneFoundation::Common {

class QVNMainThreadDispatcher final : public engine::Component {
public:
    // Kept inline, as is the queue's storage between frames, so handing an
    // answer over (a weak pointer and a few values) allocates nothing.
    using Action = engine::InplaceFunction<void(), 64>;
    using RoutineFactory = engine::InplaceFunction<engine::Routine(), 64>;

    // Main thread: the dispatcher, created with an object of its own (kept
    // across scene loads) on first use; null when no scene exists.
    static QVNMainThreadDispatcher* Instance();
    // Any thread: the dispatcher if one exists, never creating one.
    static QVNMainThreadDispatcher* TryGetInstance() { return s_instance.load(std::memory_order_acquire); }

    // Any thread.
    void Enqueue(Action action);
    void EnqueueRoutine(RoutineFactory makeRoutine);
    std::size_t QueuedCount() const;

    void Awake() override;
    void OnDestroy() override;

private:
    struct Item {
        Action action;              // run in a one-step routine
        RoutineFactory makeRoutine;  // or started as is
    };

    void Drain();
    static engine::Routine ActionWrapper(Action action);

    mutable std::recursive_mutex _lock;
    std::vector<Item> _executionQueue;  // runs from _next; emptied once all ran
    std::size_t _next = 0;
    int hookId_ = 0;
    static inline std::atomic<QVNMainThreadDispatcher*> s_instance{nullptr};
};

}  // namespace QuorvaneFoundation::Common
