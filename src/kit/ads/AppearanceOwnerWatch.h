#pragma once
// Put by the advert controller on every object that pushes a banner, MREC or
// native-overlay appearance. When the object is freed it takes whatever
// entries it still has off the stacks of each controller it pushed to, so
// no stack keeps the address of an object that is gone (a later object at
// the same address would otherwise pop or be shown in its place).
//
// The placements pop their own entries when disabled, so this normally
// finds nothing; it catches owners that pushed directly and were destroyed.
// It acts in its destructor, not in OnDestroy: an object destroyed before it
// was ever active never wakes its components.

#include <memory>
#include <vector>

#include "engine/Component.h"

namespace QuorvaneFoundation::Ads {

class AdsMediationController;

class AppearanceOwnerWatch : public engine::Component {
public:
    ~AppearanceOwnerWatch() override;

    // Idempotent; `alive` expires when the controller goes.
    void Watch(AdsMediationController* controller, std::weak_ptr<int> alive);

private:
    struct Watcher {
        AdsMediationController* controller;
        std::weak_ptr<int> alive;
    };
    std::vector<Watcher> _watchers;
};

}  // namespace QuorvaneFoundation::Ads
