#pragma once
// An event an advert adapter raises. Networks report outcomes on threads of
// their own, possibly while the main thread raises another event of the same
// adapter, so raising is safe from any thread: the subscriber list is an
// immutable snapshot, swapped under a lock by Add and Remove and copied out
// under it by Invoke, which then calls the subscribers without holding it.
//
//   adapter.OnInterstitialClosed().Add({this, &AdsMediationController::OnInterstitialClosed});
//
// Subscribers run in the order added. Raising with no subscriber does
// nothing. Only the adapter raises (BaseAdsMediation::InvokeEvent).

#include <algorithm>
#include <memory>
#include <mutex>
#include <vector>

#include "engine/Delegate.h"

namespace QuorvaneFoundation::Ads {

class BaseAdsMediation;

template <typename... Args>
class AdsMediationEvent {
public:
    using Callback = engine::Delegate<void(Args...)>;

    void Add(const Callback& callback) {
        std::lock_guard lock(mutex_);
        auto next = subscribers_ ? std::make_shared<List>(*subscribers_) : std::make_shared<List>();
        next->push_back(callback);
        subscribers_ = std::move(next);
    }
    // Removes the last equal subscriber; returns whether there was one.
    bool Remove(const Callback& callback) {
        std::lock_guard lock(mutex_);
        if (!subscribers_) return false;
        auto found = std::find(subscribers_->rbegin(), subscribers_->rend(), callback);
        if (found == subscribers_->rend()) return false;
        auto next = std::make_shared<List>(*subscribers_);
        next->erase(next->begin() + (std::distance(found, subscribers_->rend()) - 1));
        subscribers_ = next->empty() ? nullptr : std::move(next);
        return true;
    }
    bool HasSubscribers() const {
        std::lock_guard lock(mutex_);
        return subscribers_ != nullptr;
    }

private:
    friend class BaseAdsMediation;
    using List = std::vector<Callback>;

    void Invoke(Args... args) const {
        std::shared_ptr<const List> snapshot;
        {
            std::lock_guard lock(mutex_);
            snapshot = subscribers_;
        }
        if (!snapshot) return;
        for (const Callback& callback : *snapshot) callback(args...);
    }

    mutable std::mutex mutex_;
    std::shared_ptr<const List> subscribers_;  // null: nobody listens
};

}  // namespace QuorvaneFoundation::Ads
