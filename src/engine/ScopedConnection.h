#pragma once
// A registration that undoes itself: the id a registry handed out plus the
// registry's removal, run once when the connection is reset, assigned over or
// destroyed. Move-only, so exactly one owner removes it. Allocation-free.
//
//   engine::ScopedConnection sink_ = engine::Trace::Connect([this](const Json& l) { ... });
//   ...                          // the sink goes when sink_ does
//
// For registries that identify a registration by an int id (log and trace
// sinks); ScopedRegistration does the same for registries keyed by a key and
// a callback (the event bus, the resources).

#include <utility>

namespace engine {

class ScopedConnection {
public:
    using Remove = void (*)(int id);

    ScopedConnection() = default;
    ScopedConnection(Remove remove, int id) : remove_(remove), id_(id) {}
    ScopedConnection(ScopedConnection&& other) noexcept
        : remove_(std::exchange(other.remove_, nullptr)), id_(std::exchange(other.id_, 0)) {}
    ScopedConnection& operator=(ScopedConnection&& other) noexcept {
        if (this != &other) {
            Reset();
            remove_ = std::exchange(other.remove_, nullptr);
            id_ = std::exchange(other.id_, 0);
        }
        return *this;
    }
    ScopedConnection(const ScopedConnection&) = delete;
    ScopedConnection& operator=(const ScopedConnection&) = delete;
    ~ScopedConnection() { Reset(); }

    // Removes the registration now; later resets do nothing.
    void Reset() {
        if (Remove remove = std::exchange(remove_, nullptr)) remove(id_);
        id_ = 0;
    }
    bool connected() const { return remove_ != nullptr; }
    int id() const { return id_; }

private:
    Remove remove_ = nullptr;
    int id_ = 0;
};

}  // namespace engine
