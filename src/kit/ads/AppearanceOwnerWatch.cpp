/*
 * Remembers which controllers an object pushed appearances to and, when the object is destroyed,
 * tells those still alive to forget it.
 */
#include "kit/ads/AppearanceOwnerWatch.h"

#include "kit/ads/AdsMediationController.h"

namespace QuorvaneFoundation::Ads {

AppearanceOwnerWatch::~AppearanceOwnerWatch() {
    const engine::GameObject* owner = &gameObject();
    for (const Watcher& watcher : _watchers)
        if (!watcher.alive.expired()) watcher.controller->ForgetOwner(owner);
}

void AppearanceOwnerWatch::Watch(AdsMediationController* controller, std::weak_ptr<int> alive) {
    // Expired entries go first: a new controller at a dead one's address would otherwise match
    // below and never be recorded.
    std::erase_if(_watchers, [](const Watcher& w) { return w.alive.expired(); });
    for (const Watcher& watcher : _watchers)
        if (watcher.controller == controller) return;
    _watchers.push_back({controller, std::move(alive)});
}

}  // namespace QuorvaneFoundation::Ads
