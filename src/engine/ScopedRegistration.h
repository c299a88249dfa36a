#pragma once
// A registration keyed by a key and a callback that undoes itself: the
// registry's removal runs once, with the same key and callback, when the
// registration is reset, assigned over or destroyed. Move-only, so exactly
// one owner removes it. Allocation-free while the callback type is.
//
// The typed wrappers (the event bus's ScopedListener, the resources'
// ScopedResourceListener) register in their constructors and hand their
// removal to this base; ScopedConnection is the same idea for registries
// that hand out an int id instead.

#include <utility>

namespace engine {

template <typename Key, typename Callback>
class ScopedRegistration {
public:
    using Remove = void (*)(Key key, const Callback& callback);

    ScopedRegistration() = default;
    // remove == nullptr makes an empty registration (nothing was registered).
    ScopedRegistration(Remove remove, Key key, const Callback& callback)
        : remove_(remove), key_(key), callback_(callback) {}
    ScopedRegistration(ScopedRegistration&& other) noexcept
        : remove_(std::exchange(other.remove_, nullptr)), key_(other.key_), callback_(other.callback_) {}
    ScopedRegistration& operator=(ScopedRegistration&& other) noexcept {
        if (this != &other) {
            Reset();
            remove_ = std::exchange(other.remove_, nullptr);
            key_ = other.key_;
            callback_ = other.callback_;
        }
        return *this;
    }
    ScopedRegistration(const ScopedRegistration&) = delete;
    ScopedRegistration& operator=(const ScopedRegistration&) = delete;
    ~ScopedRegistration() { Reset(); }

    // Removes the registration now; later resets do nothing.
    void Reset() {
        if (Remove remove = std::exchange(remove_, nullptr)) remove(key_, callback_);
    }
    bool registered() const { return remove_ != nullptr; }

private:
    Remove remove_ = nullptr;
    Key key_{};
    Callback callback_{};
};

}  // namespace engine
