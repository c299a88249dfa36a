/*
 * Passes a component's enable switch to its owning object and its routine calls to that object's
 * scene, with the component as the key that groups its routines.
 */
#include "engine/Component.h"

#include "engine/GameObject.h"
#include "engine/Log.h"
#include "engine/Scene.h"

namespace engine {

Transform& Component::transform() const { return owner_->transform(); }

void Component::SetEnabled(bool enabled) {
    if (enabled_ == enabled) return;
    enabled_ = enabled;
    // The flag is already stored, so on an inactive object nothing else happens here.
    if (!owner_ || !owner_->activeInHierarchy()) return;
    // Lives until the function returns, so it spans the enable or disable call below.
    Scene::NoticeScope notices(owner_->scene());
    if (enabled) {
        owner_->EnableComponent(*this);
    } else {
        owner_->DisableComponent(*this);
    }
}

RoutineHandle Component::StartCoroutine(Routine routine) {
    if (!owner_ || !owner_->activeInHierarchy()) {
        Log::Errorf("Coroutine couldn't be started because the game object '{}' is inactive!",
                    owner_ ? owner_->name() : std::string("?"));
        return {};
    }
    return owner_->scene().routines().Start(std::move(routine), this);
}

void Component::StopCoroutine(RoutineHandle& handle) {
    if (owner_) owner_->scene().routines().Stop(handle);
    // Resets the caller's own handle, even when there is no owner.
    handle = {};
}

void Component::StopAllCoroutines() {
    if (owner_) owner_->scene().routines().StopAllOf(this);
}

}  // namespace engine
