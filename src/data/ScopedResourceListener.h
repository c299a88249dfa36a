#pragma once
// One resource listener that removes itself: registered with SystemData when
// made, removed when reset, assigned over or destroyed. Move-only, so exactly
// one owner removes it. A component that listens while shown keeps one:
//
//   void OnEnable() override { coins_ = ScopedResourceListener(ResourceType::Coin, {this, &Panel::Refresh}); }
//   void OnDisable() override { coins_.Reset(); }

#include <utility>

#include "data/ResourceType.h"
#include "data/ResourceTypeEvent.h"

class ScopedResourceListener {
public:
    using Listener = ResourceTypeEvent::Listener;

    ScopedResourceListener() = default;
    ScopedResourceListener(ResourceType type, const Listener& listener);
    ScopedResourceListener(ScopedResourceListener&& other) noexcept
        : type_(other.type_), listener_(other.listener_), registered_(std::exchange(other.registered_, false)) {}
    ScopedResourceListener& operator=(ScopedResourceListener&& other) noexcept;
    ScopedResourceListener(const ScopedResourceListener&) = delete;
    ScopedResourceListener& operator=(const ScopedResourceListener&) = delete;
    ~ScopedResourceListener() { Reset(); }

    // Removes the listener now; later resets do nothing.
    void Reset();
    bool registered() const { return registered_; }

private:
    ResourceType type_ = ResourceType::None;
    Listener listener_;
    bool registered_ = false;
};
