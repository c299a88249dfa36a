#pragma once
// An ordered list of callbacks: the combined callback of the game's notifiers.
// Add appends (the same callback twice runs twice), Remove takes out the last
// equal occurrence, Invoke runs them in the order added.
//
// Invoke runs over the list as it was when the call began, like an immutable
// multicast delegate: callbacks added or removed by a callback take effect from
// the next Invoke. A running Invoke pins the version it runs over; a change
// made meanwhile goes into another version. Versions that nobody runs over
// any more are kept as spares with their capacity, so once a list has seen
// its usual traffic, neither invoking nor changing it allocates.
//
// A list destroyed by one of its own callbacks stays safe: the running Invoke
// finishes over its pinned version and frees it.

#include <cstddef>
#include <utility>
#include <vector>

#include "engine/Delegate.h"

namespace engine {

template <typename... Args>
class CallbackList {
public:
    using Callback = Delegate<void(Args...)>;

    CallbackList() = default;
    CallbackList(const CallbackList& other) { *this = other; }
    CallbackList& operator=(const CallbackList& other) {
        if (this == &other) return *this;
        if (other.Empty()) Clear();
        else Mutable() = other.current_->items;
        return *this;
    }
    CallbackList(CallbackList&& other) noexcept { *this = std::move(other); }
    CallbackList& operator=(CallbackList&& other) noexcept {
        if (this == &other) return *this;
        Release();
        current_ = std::exchange(other.current_, nullptr);
        versions_ = std::move(other.versions_);
        other.versions_.clear();
        for (Version* v : versions_) v->owner = this;
        return *this;
    }
    ~CallbackList() { Release(); }

    void Add(const Callback& cb) { Mutable().push_back(cb); }
    // Runs before the callbacks added so far: for an observer that must see
    // the moment before the others act on it.
    void AddFirst(const Callback& cb) {
        std::vector<Callback>& items = Mutable();
        items.insert(items.begin(), cb);
    }

    // Takes the memory for `count` callbacks now, so an object made ahead of
    // play (a pooled one) does not allocate on its first Add.
    void Reserve(std::size_t count) { Mutable().reserve(count); }

    // Removes the last occurrence of `cb`; returns whether one was found.
    bool Remove(const Callback& cb) {
        if (!current_) return false;
        const std::vector<Callback>& items = current_->items;
        for (std::size_t i = items.size(); i-- > 0;) {
            if (items[i] == cb) {
                std::vector<Callback>& changed = Mutable();
                changed.erase(changed.begin() + static_cast<std::ptrdiff_t>(i));
                return true;
            }
        }
        return false;
    }

    void Clear() {
        if (!current_) return;
        if (current_->pins > 0) current_ = nullptr;  // the running Invoke keeps its version
        else current_->items.clear();
    }

    bool Empty() const { return !current_ || current_->items.empty(); }
    std::size_t Count() const { return current_ ? current_->items.size() : 0; }
    bool Contains(const Callback& cb) const {
        if (!current_) return false;
        for (const auto& item : current_->items)
            if (item == cb) return true;
        return false;
    }

    void Invoke(Args... args) const {
        if (Empty()) return;
        Pin pin(current_);
        for (const auto& cb : pin.version->items) cb(args...);
    }

    // Runs the callbacks once and empties the list first, so a callback that
    // registers again lands in the next firing.
    void InvokeOnce(Args... args) {
        if (Empty()) return;
        Pin pin(current_);
        current_ = nullptr;
        for (const auto& cb : pin.version->items) cb(args...);
    }

private:
    struct Version {
        std::vector<Callback> items;
        int pins = 0;                        // Invokes running over it
        const CallbackList* owner = nullptr;  // null once the list is gone
    };

    // Holds a version for one Invoke; afterwards an outdated version becomes
    // a spare, or is freed when its list was destroyed meanwhile.
    struct Pin {
        explicit Pin(Version* v) : version(v) { ++version->pins; }
        ~Pin() {
            if (--version->pins > 0) return;
            if (!version->owner) delete version;
            else if (version != version->owner->current_) version->items.clear();
        }
        Pin(const Pin&) = delete;
        Pin& operator=(const Pin&) = delete;
        Version* version;
    };

    std::vector<Callback>& Mutable() {
        if (current_ && current_->pins == 0) return current_->items;
        Version* next = Spare();
        if (current_) next->items = current_->items;  // someone runs over the current one
        current_ = next;
        return next->items;
    }

    Version* Spare() {
        for (Version* v : versions_)
            if (v->pins == 0 && v != current_) {
                v->items.clear();
                return v;
            }
        auto* v = new Version;
        v->owner = this;
        versions_.push_back(v);
        return v;
    }

    void Release() {
        for (Version* v : versions_) {
            if (v->pins > 0) v->owner = nullptr;  // its Invoke frees it
            else delete v;
        }
        versions_.clear();
        current_ = nullptr;
    }

    Version* current_ = nullptr;
    std::vector<Version*> versions_;  // all versions made, current, pinned and spare
};

}  // namespace engine
