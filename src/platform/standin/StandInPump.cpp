/*
 * Registers the component with the back end and hooks the end of each frame to pump it at the
 * current unscaled time, then undoes both on destruction.
 */
#include "platform/standin/StandInPump.h"

#include "engine/GameObject.h"
#include "engine/Scene.h"
#include "engine/Time.h"
#include "platform/standin/StandInBackend.h"

namespace platform::standin {

void StandInPump::Awake() {
    auto& backend = StandInBackend::Get();
    {
        std::lock_guard lock(backend.mutex_);
        backend.pump_ = this;
    }
    hookId_ = gameObject().scene().AddHook(engine::Scene::Phase::EndOfFrame,
                                           [] { StandInBackend::Get().Pump(engine::Time::unscaledTime()); });
}

void StandInPump::OnDestroy() {
    gameObject().scene().RemoveHook(hookId_);
    auto& backend = StandInBackend::Get();
    std::lock_guard lock(backend.mutex_);
    // A newer pump may have registered since, and its pointer must stay.
    if (backend.pump_ == this) backend.pump_ = nullptr;
}

}  // namespace platform::standin
