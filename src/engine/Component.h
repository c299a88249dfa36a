#pragma once
// Base of every behaviour attached to a scene object. The engine calls the
// lifecycle operations in the order documented at the top of Scene.h.

#include <vector>

#include "engine/Routine.h"

namespace engine {

class GameObject;
class Transform;

class Component {
public:
    Component() = default;
    Component(const Component&) = delete;
    Component& operator=(const Component&) = delete;
    virtual ~Component() = default;

    GameObject& gameObject() const { return *owner_; }
    Transform& transform() const;

    bool enabled() const { return enabled_; }
    void SetEnabled(bool enabled);
    // Enabled and on an object active in the hierarchy: what OnEnable means.
    bool isActiveAndEnabled() const { return live_; }

    template <typename T>
    T* GetComponent() const;

    // Routines belong to this component: deactivating the object stops them.
    // Starting one on an inactive object logs an error and runs nothing.
    RoutineHandle StartCoroutine(Routine routine);
    void StopCoroutine(RoutineHandle& handle);
    void StopAllCoroutines();

    virtual void Awake() {}
    virtual void OnEnable() {}
    virtual void Start() {}
    virtual void Update() {}
    virtual void LateUpdate() {}
    virtual void OnDisable() {}
    virtual void OnDestroy() {}
    virtual void OnApplicationPause(bool /*paused*/) {}

    // Scene only: runs OnDestroy if the component was awoken, at most once.
    void NotifyDestroyedOnce() {
        if (awoken_ && !destroyed_) {
            destroyed_ = true;
            OnDestroy();
        }
    }

private:
    friend class GameObject;
    friend class Scene;

    GameObject* owner_ = nullptr;
    bool enabled_ = true;
    bool awoken_ = false;
    bool started_ = false;
    bool live_ = false;       // OnEnable has run and OnDisable has not
    bool destroyed_ = false;
    std::int32_t liveIndex_ = -1;  // place in the scene's update list
};

}  // namespace engine

#include "engine/GameObject.h"

namespace engine {
template <typename T>
T* Component::GetComponent() const {
    return owner_->template GetComponent<T>();
}
}  // namespace engine
