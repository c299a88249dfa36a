#include "game/ScopedListener.h"

namespace GameDevelopmentKit::Scripts {

ScopedListener::ScopedListener(EventID eventID, const EventCallback& callback) : eventID_(eventID), callback_(callback) {
    if (EventDispatcher* bus = EventDispatcher::Instance()) {
        bus->RegisterListener(eventID_, callback_);
        registered_ = true;
    }
}

ScopedListener& ScopedListener::operator=(ScopedListener&& other) noexcept {
    if (this != &other) {
        Reset();
        eventID_ = other.eventID_;
        callback_ = other.callback_;
        registered_ = std::exchange(other.registered_, false);
    }
    return *this;
}

void ScopedListener::Reset() {
    if (!std::exchange(registered_, false)) return;
    if (EventDispatcher::HasInstance()) EventDispatcher::Instance()->RemoveListener(eventID_, callback_);
}

}  // namespace GameDevelopmentKit::Scripts
