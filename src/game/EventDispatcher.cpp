#include "game/EventDispatcher.h"

#include <string>

#include "engine/GameObject.h"
#include "engine/Log.h"
#include "engine/Trace.h"

namespace GameDevelopmentKit::Scripts {

EventDispatcher::~EventDispatcher() {
    // A dispatcher that never woke (its object was never active) has no
    // OnDestroy; make sure no stale singleton outlives it either way.
    if (s_instance == this) s_instance = nullptr;
}

EventDispatcher* EventDispatcher::Instance() {
    if (s_instance) return s_instance;
    engine::GameObject* object = engine::GameObject::Create(kObjectName);
    if (!object) {
        engine::Log::Error("EventDispatcher: no scene to create the event bus in");
        return nullptr;
    }
    // Awake runs inside AddComponent (the new object is active) and stores
    // the singleton.
    object->AddComponent<EventDispatcher>();
    object->SetName(kObjectName);
    return s_instance;
}

void EventDispatcher::Awake() {
    if (s_instance && s_instance != this) {
        if (&s_instance->gameObject() == &gameObject()) {
            // Destroying this object would take the live bus and every
            // listener with it: switch the duplicate off instead.
            engine::Log::Warningf("EventDispatcher: a second dispatcher on '{}' is disabled", gameObject().name());
            SetEnabled(false);
            return;
        }
        engine::GameObject::Destroy(&gameObject());
        return;
    }
    s_instance = this;
    // Only roots are kept across loads: a dispatcher placed under another
    // object leaves its parent so the bus does not die with it.
    if (gameObject().parent()) gameObject().SetParent(nullptr);
    gameObject().DontDestroyOnLoad();
}

void EventDispatcher::OnDestroy() {
    if (s_instance != this) return;  // a destroyed duplicate must not touch the live bus
    ClearAllListener();
    s_instance = nullptr;
}

void EventDispatcher::RegisterListener(EventID eventID, const EventCallback& callback) {
    _listeners[eventID].Add(callback);
}

void EventDispatcher::ReserveListeners(EventID eventID, std::size_t more) {
    auto& list = _listeners[eventID];
    list.Reserve(list.Count() + more);
}

void EventDispatcher::RemoveListener(EventID eventID, const EventCallback& callback) {
    auto it = _listeners.find(eventID);
    if (it != _listeners.end()) it->second.Remove(callback);
}

void EventDispatcher::PostEvent(EventID eventID, const EventParam& param) {
    if (engine::Trace::Enabled()) {
        // Built only with a sink attached: the JSON allocates, posts must not.
        std::string_view name = EventIDName(eventID);
        engine::Trace::Emit("event", {{"id", name.empty() ? std::to_string(static_cast<int>(eventID))
                                                          : std::string(name)}});
    }
    auto it = _listeners.find(eventID);
    if (it == _listeners.end()) return;
    if (it->second.Empty()) {
        _listeners.erase(it);
        return;
    }
    // The list pins its own snapshot, so a listener may clear or remove this
    // entry (even the whole map) while it runs.
    it->second.Invoke(param);
}

void EventDispatcher::ClearAllListener() { _listeners.clear(); }

std::size_t EventDispatcher::ListenerCount(EventID eventID) const {
    auto it = _listeners.find(eventID);
    return it == _listeners.end() ? 0 : it->second.Count();
}

}  // namespace GameDevelopmentKit::Scripts
