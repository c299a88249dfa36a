#pragma once
// An ordered list of callbacks: the combined callback of the game's notifiers.
// Add appends (the same callback twice runs twice), Remove takes out the last
// equal occurrence, Invoke runs them in the order added.
//
// Invoke runs over the list as it was when the call began, like an immutable
// multicast delegate: callbacks added or removed by a callback take effect from
// the next Invoke. The list is shared copy-on-write with running invocations,
// so the steady state neither copies nor allocates.

#include <memory>
#include <vector>

#include "engine/Delegate.h"

namespace engine {

template <typename... Args>
class CallbackList {
public:
    using Callback = Delegate<void(Args...)>;

    void Add(const Callback& cb) { Mutable().push_back(cb); }

    // Removes the last occurrence of `cb`; returns whether one was found.
    bool Remove(const Callback& cb) {
        if (!items_) return false;
        for (std::size_t i = items_->size(); i-- > 0;) {
            if ((*items_)[i] == cb) {
                Mutable().erase(Mutable().begin() + static_cast<std::ptrdiff_t>(i));
                return true;
            }
        }
        return false;
    }

    void Clear() {
        if (items_) Mutable().clear();
    }

    bool Empty() const { return !items_ || items_->empty(); }
    std::size_t Count() const { return items_ ? items_->size() : 0; }
    bool Contains(const Callback& cb) const {
        if (!items_) return false;
        for (const auto& item : *items_)
            if (item == cb) return true;
        return false;
    }

    void Invoke(Args... args) const {
        if (!items_ || items_->empty()) return;
        std::shared_ptr<std::vector<Callback>> snapshot = items_;  // pins this version
        for (const auto& cb : *snapshot) cb(args...);
    }

    // Runs the callbacks once and empties the list first, so a callback that
    // registers again lands in the next firing.
    void InvokeOnce(Args... args) {
        if (!items_ || items_->empty()) return;
        std::shared_ptr<std::vector<Callback>> fired = std::move(items_);
        items_.reset();
        for (const auto& cb : *fired) cb(args...);
    }

private:
    std::vector<Callback>& Mutable() {
        if (!items_) {
            items_ = std::make_shared<std::vector<Callback>>();
        } else if (items_.use_count() > 1) {
            items_ = std::make_shared<std::vector<Callback>>(*items_);  // someone is iterating
        }
        return *items_;
    }

    std::shared_ptr<std::vector<Callback>> items_;
};

}  // namespace engine
