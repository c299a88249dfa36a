#include "data/ScopedResourceListener.h"

#include "data/SystemData.h"

ScopedResourceListener::ScopedResourceListener(ResourceType type, const Listener& listener)
    : type_(type), listener_(listener), registered_(true) {
    SystemData::RegisterResourceListener(type_, listener_);
}

ScopedResourceListener& ScopedResourceListener::operator=(ScopedResourceListener&& other) noexcept {
    if (this != &other) {
        Reset();
        type_ = other.type_;
        listener_ = other.listener_;
        registered_ = std::exchange(other.registered_, false);
    }
    return *this;
}

void ScopedResourceListener::Reset() {
    if (std::exchange(registered_, false)) SystemData::RemoveResourceListener(type_, listener_);
}
