#pragma once
// Short forms of the bus calls for components: `EventDispatcherExtension::
// PostEvent(this, EventID::EndGame)`. The component argument only documents
// who calls; every call goes to EventDispatcher::Instance().

#include "game/EventDispatcher.h"

namespace engine {
class Component;
}

namespace GameDevelopmentKit::Scripts {

class EventDispatcherExtension {
public:
    static void RegisterListener(const engine::Component* listener, EventID eventID, const EventCallback& callback);
    static void PostEvent(const engine::Component* listener, EventID eventID, const EventParam& param);
    static void PostEvent(const engine::Component* sender, EventID eventID);
    // Does nothing without a bus: making one just to remove nothing from it
    // would plant a fresh object in a scene that is being torn down.
    static void RemoveListener(const engine::Component* sender, EventID eventID, const EventCallback& callback);
};

}  // namespace GameDevelopmentKit::Scripts
