#pragma once
// Routines: work that spans frames, written as C++20 coroutines.
//
//   engine::Routine Blink(Light* l) {
//       for (;;) { l->Toggle(); co_await engine::WaitForSeconds(0.5f); }
//   }
//   handle = StartCoroutine(Blink(light));
//
// Rules, all enforced by RoutineRunner:
// - A routine is started by Component::StartCoroutine; its first step runs at
//   once, inside that call.
// - `co_await NextFrame{}` resumes in the next frame; `WaitForSeconds` follows
//   game time (scaled, stops when the time scale is 0); `WaitForSecondsRealtime`
//   follows unscaled time. No wait ever ends in the frame it began.
// - `co_await OtherRoutine(...)` runs a nested routine to its end; the caller
//   resumes in the same frame the nested one finishes.
// - Routines belong to a component: deactivating its object stops them all,
//   a RoutineHandle stops one. A routine stopped while it runs (it deactivated
//   its own object) ends at its next wait.
// Frames come from a pooled allocator, so steady play allocates nothing.

#include <coroutine>
#include <cstdint>
#include <exception>
#include <vector>

#include "engine/Delegate.h"

namespace engine {

class Component;
class RoutineRunner;

namespace detail {
void* AllocateRoutineFrame(std::size_t size);
void FreeRoutineFrame(void* p, std::size_t size);
}  // namespace detail

// Refers to one started routine; stale handles (the routine ended) are harmless.
struct RoutineHandle {
    std::uint32_t slot = UINT32_MAX;
    std::uint32_t generation = 0;
    explicit operator bool() const { return slot != UINT32_MAX; }
    bool IsRunning() const;
    friend bool operator==(const RoutineHandle&, const RoutineHandle&) = default;
};

class [[nodiscard]] Routine {
public:
    struct promise_type;
    using Handle = std::coroutine_handle<promise_type>;
    static constexpr std::uint32_t kNoSlot = UINT32_MAX;

    struct FinalAwaiter {
        bool await_ready() const noexcept { return false; }
        std::coroutine_handle<> await_suspend(Handle h) noexcept;
        void await_resume() const noexcept {}
    };

    struct promise_type {
        Handle parent;
        std::uint32_t slot = kNoSlot;

        Routine get_return_object() { return Routine(Handle::from_promise(*this)); }
        std::suspend_always initial_suspend() noexcept { return {}; }
        FinalAwaiter final_suspend() noexcept { return {}; }
        void return_void() {}
        void unhandled_exception();

        static void* operator new(std::size_t size) { return detail::AllocateRoutineFrame(size); }
        static void operator delete(void* p, std::size_t size) { detail::FreeRoutineFrame(p, size); }
    };

    Routine() = default;
    Routine(Routine&& other) noexcept : handle_(other.handle_) { other.handle_ = {}; }
    Routine& operator=(Routine&& other) noexcept {
        if (this != &other) {
            Reset();
            handle_ = other.handle_;
            other.handle_ = {};
        }
        return *this;
    }
    Routine(const Routine&) = delete;
    Routine& operator=(const Routine&) = delete;
    ~Routine() { Reset(); }

    // Awaiting a routine runs it nested, to its end.
    bool await_ready() const noexcept { return !handle_ || handle_.done(); }
    std::coroutine_handle<> await_suspend(Handle caller) noexcept;
    void await_resume() const noexcept {}

    Handle Release() {
        Handle h = handle_;
        handle_ = {};
        return h;
    }

private:
    explicit Routine(Handle h) : handle_(h) {}
    void Reset() {
        if (handle_) handle_.destroy();
        handle_ = {};
    }
    Handle handle_;
};

// Waits -----------------------------------------------------------------------

struct NextFrame {
    bool await_ready() const noexcept { return false; }
    void await_suspend(Routine::Handle h) const noexcept;
    void await_resume() const noexcept {}
};

struct WaitForSeconds {
    float seconds = 0;
    explicit WaitForSeconds(float s) : seconds(s) {}
    bool await_ready() const noexcept { return false; }
    void await_suspend(Routine::Handle h) const noexcept;
    void await_resume() const noexcept {}
};

struct WaitForSecondsRealtime {
    float seconds = 0;
    explicit WaitForSecondsRealtime(float s) : seconds(s) {}
    bool await_ready() const noexcept { return false; }
    void await_suspend(Routine::Handle h) const noexcept;
    void await_resume() const noexcept {}
};

// Resumes in the first later frame in which the predicate holds.
struct WaitUntil {
    Delegate<bool()> predicate;
    explicit WaitUntil(Delegate<bool()> p) : predicate(p) {}
    bool await_ready() const noexcept { return false; }
    void await_suspend(Routine::Handle h) const noexcept;
    void await_resume() const noexcept {}
};

// Resumes when another started routine has ended (or at once if it has).
struct WaitForRoutine {
    RoutineHandle other;
    explicit WaitForRoutine(RoutineHandle h) : other(h) {}
    bool await_ready() const noexcept { return !other.IsRunning(); }
    void await_suspend(Routine::Handle h) const noexcept;
    void await_resume() const noexcept {}
};

// Runner ----------------------------------------------------------------------

class RoutineRunner {
public:
    RoutineRunner();
    ~RoutineRunner();
    RoutineRunner(const RoutineRunner&) = delete;
    RoutineRunner& operator=(const RoutineRunner&) = delete;

    static RoutineRunner* Current() { return s_current; }

    RoutineHandle Start(Routine routine, Component* owner);
    void Stop(RoutineHandle handle);
    void StopAllOf(const Component* owner);
    bool IsRunning(RoutineHandle handle) const;

    // Resumes every routine whose wait has ended; called once per frame.
    void Tick();
    std::size_t RunningCount() const { return running_; }
    // Of those, the ones `owner` started (a service's own timers, which a
    // check of what a play left behind leaves out).
    std::size_t RunningCountOf(const Component* owner) const;
    void StopAll();

private:
    friend struct NextFrame;
    friend struct WaitForSeconds;
    friend struct WaitForSecondsRealtime;
    friend struct WaitUntil;
    friend struct WaitForRoutine;
    friend class Routine;

    enum class Wait : std::uint8_t { None, Frame, GameTime, RealTime, Until, Routine };
    enum class State : std::uint8_t { Free, Running, Waiting, Finished, StopRequested };

    struct Slot {
        Routine::Handle root;
        Routine::Handle leaf;  // the innermost routine, the one to resume
        Component* owner = nullptr;
        double wakeAt = 0;
        Delegate<bool()> until;
        RoutineHandle waitFor;
        std::int64_t waitFrame = 0;  // frame in which the wait began
        std::uint32_t generation = 1;
        Wait wait = Wait::None;
        State state = State::Free;
        bool executing = false;
    };

    void Suspend(std::uint32_t slot, Routine::Handle leaf, Wait wait);
    void Resume(std::uint32_t index);
    void Release(std::uint32_t index);
    bool Ready(const Slot& s) const;
    void Finished(std::uint32_t slot);

    std::vector<Slot> slots_;
    std::vector<std::uint32_t> free_;
    std::size_t running_ = 0;
    RoutineRunner* previous_ = nullptr;
    static inline RoutineRunner* s_current = nullptr;
};

}  // namespace engine
