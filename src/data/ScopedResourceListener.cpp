/*
 * Registers the listener while the base class is being constructed, and hands that base the
 * matching remove function with the same type and listener.
 */
#include "data/ScopedResourceListener.h"

#include "data/SystemData.h"

namespace {

ScopedResourceListener::Remove Register(ResourceType type, const ScopedResourceListener::Listener& listener) {
    SystemData::RegisterResourceListener(type, listener);
    return &SystemData::RemoveResourceListener;
}

}  // namespace

ScopedResourceListener::ScopedResourceListener(ResourceType type, const Listener& listener)
    : ScopedRegistration(Register(type, listener), type, listener) {}
