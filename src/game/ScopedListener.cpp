#include "game/ScopedListener.h"

namespace GameDevelopmentKit::Scripts {

namespace {

// Registers and says whether it could: the bus lives in a scene.
bool RegisterOnBus(EventID eventID, const EventCallback& callback) {
    EventDispatcher* bus = EventDispatcher::Instance();
    if (!bus) return false;
    bus->RegisterListener(eventID, callback);
    return true;
}

void RemoveFromBus(EventID eventID, const EventCallback& callback) {
    if (EventDispatcher::HasInstance()) EventDispatcher::Instance()->RemoveListener(eventID, callback);
}

}  // namespace

ScopedListener::ScopedListener(EventID eventID, const EventCallback& callback)
    : ScopedRegistration(RegisterOnBus(eventID, callback) ? &RemoveFromBus : nullptr, eventID, callback) {}

}  // namespace GameDevelopmentKit::Scripts
