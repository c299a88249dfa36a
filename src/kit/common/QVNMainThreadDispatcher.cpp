/*
 * Collects work under a lock and starts it as coroutines from a scene hook. Instance creates the
 * component and publishes it through an atomic pointer, Awake adds the hook that calls Drain, and
 * OnDestroy removes the hook and withdraws the pointer. Drain walks the queue by index until it
 * catches up with the producers.
 */
#include "kit/common/QVNMainThreadDispatcher.h"

#include "engine/GameObject.h"
#include "engine/Log.h"
#include "engine/Scene.h"

namespace QuorvaneFoundation::Common {

QVNMainThreadDispatcher* QVNMainThreadDispatcher::Instance() {
    if (auto* existing = TryGetInstance()) return existing;
    engine::GameObject* object = engine::GameObject::Create("QVNMainThreadDispatcher");
    if (!object) return nullptr;
    object->DontDestroyOnLoad();
    auto* dispatcher = object->AddComponent<QVNMainThreadDispatcher>();
    // The release store pairs with the acquire load in TryGetInstance, so a thread that sees the
    // pointer also sees the finished object.
    s_instance.store(dispatcher, std::memory_order_release);
    return dispatcher;
}

void QVNMainThreadDispatcher::Awake() {
    hookId_ = gameObject().scene().AddHook(engine::Scene::Phase::EarlyUpdate, [this] { Drain(); });
}

void QVNMainThreadDispatcher::OnDestroy() {
    gameObject().scene().RemoveHook(hookId_);
    QVNMainThreadDispatcher* self = this;
    // Clears the pointer only if it still names this object, so a late destroy cannot withdraw a
    // newer dispatcher.
    s_instance.compare_exchange_strong(self, nullptr, std::memory_order_acq_rel);
}

void QVNMainThreadDispatcher::Enqueue(Action action) {
    std::lock_guard lock(_lock);
    _executionQueue.push_back(Item{std::move(action), {}});
}

void QVNMainThreadDispatcher::EnqueueRoutine(RoutineFactory makeRoutine) {
    std::lock_guard lock(_lock);
    _executionQueue.push_back(Item{{}, std::move(makeRoutine)});
}

std::size_t QVNMainThreadDispatcher::QueuedCount() const {
    std::lock_guard lock(_lock);
    // Items already taken stay in the vector until it is cleared, so with five stored and two
    // taken this returns 3.
    return _executionQueue.size() - _next;
}

// Takes the action by value so that it lives in the coroutine's own frame.
engine::Routine QVNMainThreadDispatcher::ActionWrapper(Action action) {
    action();
    co_await engine::NextFrame{};
}

void QVNMainThreadDispatcher::Drain() {
    for (;;) {
        std::lock_guard lock(_lock);
        if (_next == _executionQueue.size()) {
            _executionQueue.clear();  // keeps its storage for the next frame
            _next = 0;
            return;
        }
        // Moved out first, because a running item may queue more and make the vector reallocate.
        // Advancing _next beforehand keeps an item from running twice.
        Item item = std::move(_executionQueue[_next++]);
        // A throwing item ends its routine with an error line (the routine
        // runner catches it) and the items behind it still run.
        if (item.action) {
            StartCoroutine(ActionWrapper(std::move(item.action)));
        } else if (item.makeRoutine) {
            try {
                StartCoroutine(item.makeRoutine());
            } catch (const std::exception& e) {
                engine::Log::Errorf("queued routine could not start: {}", e.what());
            }
        }
    }
}

}  // namespace QuorvaneFoundation::Common
