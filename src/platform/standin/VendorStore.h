#pragma once
// One vendor stand-in's settings as the sandbox last set them, read by the
// main thread and the back end's worker alike. Every stand-in keeps its
// settings this way, so the store and its registration live here:
//
//   standin::VendorStore<StandInSettings>& Store() {
//       static standin::VendorStore<StandInSettings> store;  // registers the section
//       return store;
//   }
//   StandInSettings StandInSettings::Current() { return Store().Get(); }
//
// `Settings` names its section `kSandboxSection`, reads it in a static
// `FromSandbox(SandboxSection&)` and takes it in a static `Configure`.
// `State` is what a vendor keeps beside its settings (a scripted outcome
// list's cursor, say); every Set puts it back to its defaults.

#include <mutex>
#include <utility>
#include <variant>

#include "platform/standin/SandboxSection.h"
#include "platform/standin/StandInBackend.h"

namespace platform::standin {

template <typename Settings, typename State = std::monostate>
class VendorStore {
public:
    // The back end hands the vendor its section whenever a sandbox is applied.
    VendorStore() {
        StandInBackend::AddVendor(Settings::kSandboxSection, [](SandboxSection& section) {
            Settings::Configure(Settings::FromSandbox(section));
        });
    }
    VendorStore(const VendorStore&) = delete;
    VendorStore& operator=(const VendorStore&) = delete;

    Settings Get() const {
        std::lock_guard lock(mutex_);
        return settings_;
    }
    void Set(const Settings& settings) {
        std::lock_guard lock(mutex_);
        settings_ = settings;
        state_ = State{};
    }
    // Runs `f(settings, state)` under the store's lock.
    template <typename F>
    decltype(auto) Locked(F&& f) {
        std::lock_guard lock(mutex_);
        return std::forward<F>(f)(settings_, state_);
    }

private:
    mutable std::mutex mutex_;
    Settings settings_{};
    State state_{};
};

}  // namespace platform::standin
