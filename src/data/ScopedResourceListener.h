#pragma once
// One resource listener that removes itself: registered with SystemData when
// made, removed when reset, assigned over or destroyed. Move-only, so exactly
// one owner removes it. A component that listens while shown keeps one:
//
//   void OnEnable() override { coins_ = ScopedResourceListener(ResourceType::Coin, {this, &Panel::Refresh}); }
//   void OnDisable() override { coins_.Reset(); }

#include "data/ResourceType.h"
#include "data/ResourceTypeEvent.h"
#include "engine/ScopedRegistration.h"

class ScopedResourceListener : public engine::ScopedRegistration<ResourceType, ResourceTypeEvent::Listener> {
public:
    using Listener = ResourceTypeEvent::Listener;

    ScopedResourceListener() = default;
    ScopedResourceListener(ResourceType type, const Listener& listener);
};
