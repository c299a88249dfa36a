/*
 * Forwards component calls to the single bus, ignoring the component. Registering and posting may
 * create the bus, and do nothing when Instance() returns null.
 */
#include "game/EventDispatcherExtension.h"

namespace GameDevelopmentKit::Scripts {

void EventDispatcherExtension::RegisterListener(const engine::Component*, EventID eventID,
                                                const EventCallback& callback) {
    if (auto* bus = EventDispatcher::Instance()) bus->RegisterListener(eventID, callback);
}

void EventDispatcherExtension::PostEvent(const engine::Component*, EventID eventID, const EventParam& param) {
    if (auto* bus = EventDispatcher::Instance()) bus->PostEvent(eventID, param);
}

// Listeners receive the bus's default argument, an empty std::any.
void EventDispatcherExtension::PostEvent(const engine::Component*, EventID eventID) {
    if (auto* bus = EventDispatcher::Instance()) bus->PostEvent(eventID);
}

void EventDispatcherExtension::RemoveListener(const engine::Component*, EventID eventID,
                                              const EventCallback& callback) {
    // HasInstance() is asked first because Instance() would create a missing bus.
    if (EventDispatcher::HasInstance()) EventDispatcher::Instance()->RemoveListener(eventID, callback);
}

}  // namespace GameDevelopmentKit::Scripts
