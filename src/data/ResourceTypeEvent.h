#pragma once
// Listeners of one resource, run in registration order. A listener is
// identified by receiver and operation, so a screen removes itself with a
// freshly built callback equal to the one it registered.

#include "engine/CallbackList.h"
#include "engine/Delegate.h"

class ResourceTypeEvent {
public:
    using Listener = engine::Delegate<void()>;

    // A few screens listen to a resource; their room is taken with the event,
    // not when a popup first shows.
    ResourceTypeEvent() { listeners_.Reserve(4); }

    void AddListener(const Listener& listener) { listeners_.Add(listener); }
    void RemoveListener(const Listener& listener) { listeners_.Remove(listener); }
    void Invoke() const { listeners_.Invoke(); }
    std::size_t ListenerCount() const { return listeners_.Count(); }

private:
    engine::CallbackList<> listeners_;
};
