/*
 * Ties the back end to the frame loop: each Update releases the work due by unscaled time, which a
 * changed time scale does not slow.
 */
#include "platform/firebase/StandInPump.h"

#include "engine/Time.h"
#include "platform/firebase/StandInBackend.h"

namespace platform::firebase {

void StandInPump::Awake() {
    auto& backend = StandInBackend::Get();
    std::lock_guard lock(backend.mutex_);
    backend.pump_ = this;
}

void StandInPump::Update() { StandInBackend::Get().Pump(engine::Time::unscaledTime()); }

void StandInPump::OnDestroy() {
    auto& backend = StandInBackend::Get();
    std::lock_guard lock(backend.mutex_);
    // A newer pump may have registered since, and its pointer must stay.
    if (backend.pump_ == this) backend.pump_ = nullptr;
}

}  // namespace platform::firebase
