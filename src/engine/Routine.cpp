#include "engine/Routine.h"

#include <algorithm>
#include <array>
#include <cassert>
#include <cstddef>
#include <new>

#include "engine/Log.h"
#include "engine/Time.h"

namespace engine {
namespace detail {
namespace {

// Free lists by 64-byte size class. Routine frames are made and dropped at a
// high rate during play (every move, every wait loop); recycling them keeps
// steady play free of heap traffic. Main thread only, like all routines.
//
// A class that runs dry gets a slab of frames in one allocation (at least
// kSlabFrames, more for small frames, about kSlabBytes), so more routines of
// one size running at once than ever before (a burst of effects, each with
// its timer) rarely costs an allocation mid-play. Frames
// go back to their free list, never to the heap; the slabs stay chained from
// g_slabs for the life of the program.
constexpr std::size_t kClassBytes = 64;
constexpr std::size_t kClasses = 32;
constexpr std::size_t kSlabFrames = 16;
constexpr std::size_t kSlabBytes = 16 * 1024;

struct FreeNode {
    FreeNode* next;
};
std::array<FreeNode*, kClasses> g_free{};

struct alignas(std::max_align_t) SlabHeader {
    SlabHeader* next;
};
SlabHeader* g_slabs = nullptr;

std::size_t ClassOf(std::size_t size) { return size ? (size + kClassBytes - 1) / kClassBytes : 1; }

void AddSlab(std::size_t c) {
    const std::size_t frameBytes = c * kClassBytes;
    const std::size_t frames = std::max(kSlabFrames, kSlabBytes / frameBytes);
    auto* slab = static_cast<SlabHeader*>(::operator new(sizeof(SlabHeader) + frames * frameBytes));
    slab->next = g_slabs;
    g_slabs = slab;
    auto* first = reinterpret_cast<unsigned char*>(slab + 1);
    for (std::size_t i = frames; i-- > 0;) {
        auto* node = reinterpret_cast<FreeNode*>(first + i * frameBytes);
        node->next = g_free[c];
        g_free[c] = node;
    }
}

}  // namespace

// Sanitized builds give every frame its own allocation, so the address
// sanitizer still sees a routine that outlives or overruns its frame.
#if defined(CURBSIDE_SANITIZED)
constexpr bool kPooled = false;
#else
constexpr bool kPooled = true;
#endif

void* AllocateRoutineFrame(std::size_t size) {
    std::size_t c = ClassOf(size);
    if (!kPooled || c >= kClasses) return ::operator new(size);
    if (!g_free[c]) AddSlab(c);
    FreeNode* node = g_free[c];
    g_free[c] = node->next;
    return node;
}

void FreeRoutineFrame(void* p, std::size_t size) {
    std::size_t c = ClassOf(size);
    if (!kPooled || c >= kClasses) {
        ::operator delete(p);
        return;
    }
    auto* node = static_cast<FreeNode*>(p);
    node->next = g_free[c];
    g_free[c] = node;
}

}  // namespace detail

bool RoutineHandle::IsRunning() const {
    auto* runner = RoutineRunner::Current();
    return runner && runner->IsRunning(*this);
}

void Routine::promise_type::unhandled_exception() {
    try {
        throw;
    } catch (const std::exception& e) {
        Log::Errorf("routine ended by an exception: {}", e.what());
    } catch (...) {
        Log::Error("routine ended by an unknown exception");
    }
}

std::coroutine_handle<> Routine::FinalAwaiter::await_suspend(Handle h) noexcept {
    auto& p = h.promise();
    RoutineRunner* runner = RoutineRunner::Current();
    if (p.parent) {
        if (runner && p.slot != kNoSlot) runner->slots_[p.slot].leaf = p.parent;
        return p.parent;
    }
    if (runner && p.slot != kNoSlot) runner->Finished(p.slot);
    return std::noop_coroutine();
}

std::coroutine_handle<> Routine::await_suspend(Handle caller) noexcept {
    auto& child = handle_.promise();
    child.parent = caller;
    child.slot = caller.promise().slot;
    RoutineRunner* runner = RoutineRunner::Current();
    assert(runner && child.slot != kNoSlot && "a nested routine must run inside a started routine");
    runner->slots_[child.slot].leaf = handle_;
    return handle_;
}

void NextFrame::await_suspend(Routine::Handle h) const noexcept {
    RoutineRunner::Current()->Suspend(h.promise().slot, h, RoutineRunner::Wait::Frame);
}

void WaitForSeconds::await_suspend(Routine::Handle h) const noexcept {
    auto* r = RoutineRunner::Current();
    r->slots_[h.promise().slot].wakeAt = Time::time() + seconds;
    r->Suspend(h.promise().slot, h, RoutineRunner::Wait::GameTime);
}

void WaitForSecondsRealtime::await_suspend(Routine::Handle h) const noexcept {
    auto* r = RoutineRunner::Current();
    r->slots_[h.promise().slot].wakeAt = Time::realtimeSinceStartup() + seconds;
    r->Suspend(h.promise().slot, h, RoutineRunner::Wait::RealTime);
}

void WaitUntil::await_suspend(Routine::Handle h) const noexcept {
    auto* r = RoutineRunner::Current();
    r->slots_[h.promise().slot].until = predicate;
    r->Suspend(h.promise().slot, h, RoutineRunner::Wait::Until);
}

void WaitForRoutine::await_suspend(Routine::Handle h) const noexcept {
    auto* r = RoutineRunner::Current();
    r->slots_[h.promise().slot].waitFor = other;
    r->Suspend(h.promise().slot, h, RoutineRunner::Wait::Routine);
}

RoutineRunner::RoutineRunner() : previous_(s_current) { s_current = this; }

RoutineRunner::~RoutineRunner() {
    StopAll();
    s_current = previous_;
}

RoutineHandle RoutineRunner::Start(Routine routine, Component* owner) {
    Routine::Handle h = routine.Release();
    if (!h) return {};
    std::uint32_t index;
    if (!free_.empty()) {
        index = free_.back();
        free_.pop_back();
    } else {
        index = static_cast<std::uint32_t>(slots_.size());
        slots_.emplace_back();
    }
    Slot& s = slots_[index];
    s.root = s.leaf = h;
    s.owner = owner;
    s.state = State::Running;
    s.wait = Wait::None;
    h.promise().slot = index;
    ++running_;
    RoutineHandle handle{index, s.generation};
    Resume(index);
    return handle;
}

void RoutineRunner::Resume(std::uint32_t index) {
    slots_[index].state = State::Running;
    slots_[index].executing = true;
    Routine::Handle leaf = slots_[index].leaf;
    leaf.resume();  // may start or stop other routines and grow slots_
    Slot& s = slots_[index];
    s.executing = false;
    if (s.state == State::Finished || s.state == State::StopRequested) Release(index);
}

void RoutineRunner::Suspend(std::uint32_t index, Routine::Handle leaf, Wait wait) {
    Slot& s = slots_[index];
    s.leaf = leaf;
    s.wait = wait;
    s.waitFrame = Time::frameCount();
    if (s.state == State::Running) s.state = State::Waiting;
}

void RoutineRunner::Finished(std::uint32_t index) {
    if (slots_[index].state != State::StopRequested) slots_[index].state = State::Finished;
}

void RoutineRunner::Release(std::uint32_t index) {
    Slot& s = slots_[index];
    Routine::Handle root = s.root;
    s.root = s.leaf = {};
    s.owner = nullptr;
    s.until = {};
    s.waitFor = {};
    s.wait = Wait::None;
    s.state = State::Free;
    s.executing = false;
    ++s.generation;
    free_.push_back(index);
    --running_;
    if (root) root.destroy();  // destroys nested frames too; may stop others
}

bool RoutineRunner::IsRunning(RoutineHandle handle) const {
    if (handle.slot >= slots_.size()) return false;
    const Slot& s = slots_[handle.slot];
    return s.generation == handle.generation && s.state != State::Free && s.state != State::Finished &&
           s.state != State::StopRequested;
}

void RoutineRunner::Stop(RoutineHandle handle) {
    if (!IsRunning(handle)) return;
    Slot& s = slots_[handle.slot];
    if (s.executing) {
        s.state = State::StopRequested;
    } else {
        Release(handle.slot);
    }
}

void RoutineRunner::StopAllOf(const Component* owner) {
    for (std::uint32_t i = 0; i < slots_.size(); ++i) {
        Slot& s = slots_[i];
        if (s.owner != owner || s.state == State::Free) continue;
        Stop(RoutineHandle{i, s.generation});
    }
}

std::size_t RoutineRunner::RunningCountOf(const Component* owner) const {
    std::size_t count = 0;
    for (const Slot& s : slots_)
        if (s.owner == owner && s.state != State::Free) ++count;
    return count;
}

void RoutineRunner::StopAll() {
    for (std::uint32_t i = 0; i < slots_.size(); ++i) {
        if (slots_[i].state != State::Free) Stop(RoutineHandle{i, slots_[i].generation});
    }
}

bool RoutineRunner::Ready(const Slot& s) const {
    if (s.waitFrame >= Time::frameCount()) return false;
    switch (s.wait) {
        case Wait::Frame: return true;
        // The tolerance absorbs the rounding of summed fixed steps (120 steps of
        // 1/60 s must count as 2 s).
        case Wait::GameTime: return Time::time() + 1e-6 >= s.wakeAt;
        case Wait::RealTime: return Time::realtimeSinceStartup() + 1e-6 >= s.wakeAt;
        case Wait::Until: return s.until && s.until();
        case Wait::Routine: return !IsRunning(s.waitFor);
        case Wait::None: return false;
    }
    return false;
}

void RoutineRunner::Tick() {
    const std::size_t count = slots_.size();
    for (std::uint32_t i = 0; i < count; ++i) {
        if (slots_[i].state == State::Waiting && Ready(slots_[i])) Resume(i);
    }
}

}  // namespace engine
