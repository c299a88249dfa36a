#pragma once
// The game's event bus: a process-wide map from event code to an ordered list
// of callbacks taking one untyped argument.
//
// - Posting runs every listener of the event at once, in registration order,
//   inside the poster's call, so a listener may post further events before
//   the first post returns. The list is the one that stood when the post
//   began: listeners added or removed by a listener count from the next post.
// - A listener is identified by receiver and operation, so it removes itself
//   with a freshly built equal callback:
//     bus->RegisterListener(EventID::EndGame, EventCallback(this, &Bus::OnEndGame));
//     bus->RemoveListener(EventID::EndGame, EventCallback(this, &Bus::OnEndGame));
// - The bus lives on its own object that survives scene loads. A second
//   dispatcher destroys its object; destroying the singleton drops every
//   listener.

#include <any>
#include <cstddef>
#include <map>

#include "engine/CallbackList.h"
#include "engine/Component.h"
#include "game/EventID.h"

namespace GameDevelopmentKit::Scripts {

using EventParam = std::any;
using EventCallback = engine::Delegate<void(const EventParam&)>;

class EventDispatcher : public engine::Component {
public:
    static constexpr const char* kObjectName = "Singleton - EventDispatcher";

    ~EventDispatcher() override;

    // The singleton, created on its own object on first use. Null only when
    // there is no scene to create it in (logged).
    static EventDispatcher* Instance();
    // Never creates one.
    static bool HasInstance() { return s_instance != nullptr; }

    // Appends; registering the same callback twice makes it run twice.
    void RegisterListener(EventID eventID, const EventCallback& callback);
    // Takes out the last occurrence; the event keeps its (possibly empty) entry.
    void RemoveListener(EventID eventID, const EventCallback& callback);
    // Makes room for `more` listeners of `eventID` beyond those registered,
    // so registering them later allocates nothing.
    void ReserveListeners(EventID eventID, std::size_t more);
    // Posting to an empty entry drops the entry.
    void PostEvent(EventID eventID, const EventParam& param = EventParam());
    void ClearAllListener();

    // Whether the event has an entry, empty or not.
    bool HasEntry(EventID eventID) const { return _listeners.count(eventID) != 0; }
    std::size_t ListenerCount(EventID eventID) const;

    void Awake() override;
    void OnDestroy() override;

private:
    static inline EventDispatcher* s_instance = nullptr;

    // Few events, posted often: an ordered map is as fast as a hash here and
    // iterates in a stable order.
    std::map<EventID, engine::CallbackList<const EventParam&>> _listeners;
};

}  // namespace GameDevelopmentKit::Scripts
