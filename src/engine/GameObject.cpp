/*
 * Keeps the object tree and turns changes in it into component callbacks. An object counts as
 * active in the hierarchy when its own flag is set and its parent, if it has one, is active too.
 * SetActive and SetParent alter one side of that rule, then walk the subtree with the Propagate
 * methods, which call EnableComponent or DisableComponent. Callbacks can re-enter these methods,
 * so the state flags are set before the callbacks run.
 */
#include "engine/GameObject.h"

#include <algorithm>

#include "engine/Component.h"
#include "engine/Log.h"
#include "engine/Scene.h"

namespace engine {

GameObject::GameObject(Scene* scene, std::string name) : scene_(scene), name_(std::move(name)) {}

GameObject::~GameObject() {
    // Cleared by hand because members die in reverse order of declaration: transform_ would
    // otherwise be gone before the components and children.
    children_.clear();
    components_.clear();
}

GameObject* GameObject::Create(std::string name, GameObject* parent) {
    Scene* scene = Scene::Current();
    return scene ? scene->CreateObject(std::move(name), parent) : nullptr;
}

void GameObject::Destroy(GameObject* object) {
    if (object && object->scene_) object->scene_->Destroy(object);
}

GameObject* GameObject::Find(std::string_view name) {
    GameObject* found = nullptr;
    if (Scene* s = Scene::Current()) {
        s->ForEachObject([&](GameObject& o) {
            // The lambda does not end the walk, so !found keeps a later match from replacing the
            // first.
            if (!found && o.activeInHierarchy_ && !o.destroyed_ && o.name_ == name) found = &o;
        });
    }
    return found;
}

GameObject* GameObject::FindWithTag(std::string_view tag) {
    GameObject* found = nullptr;
    if (Scene* s = Scene::Current()) {
        s->ForEachObject([&](GameObject& o) {
            if (!found && o.activeInHierarchy_ && !o.destroyed_ && o.tag_ == tag) found = &o;
        });
    }
    return found;
}

void GameObject::ReserveComponents(std::size_t count) { components_.reserve(count); }

void GameObject::Attach(std::unique_ptr<Component> component) {
    Component& c = *component;
    c.owner_ = this;
    components_.push_back(std::move(component));
    Scene::NoticeScope notices(*scene_);
    if (activeInHierarchy_) EnableComponent(c);
}

void GameObject::EnableComponent(Component& c) {
    if (c.destroyed_) return;
    // Awake runs once, when the object is first active, so a component added to an inactive object
    // waits for PropagateActivation.
    if (!c.awoken_) {
        c.awoken_ = true;
        c.Awake();
        // Awake may have deactivated the object or disabled the component.
        if (!activeInHierarchy_) return;
    }
    if (c.enabled_ && !c.live_) {
        // Set before OnEnable so that a disable from inside that callback finds the component live
        // and undoes this step.
        c.live_ = true;
        scene_->AddLive(c);
        c.OnEnable();
    }
}

void GameObject::DisableComponent(Component& c) {
    if (!c.live_) return;
    c.live_ = false;
    scene_->RemoveLive(c);
    c.OnDisable();
}

void GameObject::SetActive(bool active) {
    if (activeSelf_ == active) return;
    activeSelf_ = active;
    bool parentActive = parent_ ? parent_->activeInHierarchy_ : true;
    // Under an inactive parent only the flag changes; PropagateActivation reads it when the parent
    // wakes.
    if (!parentActive) return;
    Scene::NoticeScope notices(*scene_);
    if (active) {
        PropagateActivation();
    } else {
        PropagateDeactivation();
    }
}

void GameObject::PropagateActivation() {
    if (!activeSelf_ || activeInHierarchy_ || destroyed_) return;
    activeInHierarchy_ = true;
    // Index loops: a callback may add components or children.
    for (std::size_t i = 0; i < components_.size(); ++i) {
        if (!activeInHierarchy_) return;  // a callback deactivated us again
        EnableComponent(*components_[i]);
    }
    for (std::size_t i = 0; i < children_.size(); ++i) {
        if (!activeInHierarchy_) return;
        children_[i]->PropagateActivation();
    }
}

void GameObject::PropagateDeactivation() {
    if (!activeInHierarchy_) return;
    // Cleared first, so that a PropagateActivation loop still running further up the stack sees it
    // and stops. The children keep their activeSelf_, so they can return with this object.
    activeInHierarchy_ = false;
    for (std::size_t i = 0; i < components_.size(); ++i) {
        Component& c = *components_[i];
        scene_->routines().StopAllOf(&c);
        DisableComponent(c);
    }
    for (std::size_t i = 0; i < children_.size(); ++i) children_[i]->PropagateDeactivation();
}

void GameObject::SetParent(GameObject* newParent, bool worldPositionStays) {
    if (newParent == parent_) return;
    for (GameObject* p = newParent; p; p = p->parent_) {
        if (p == this) {
            Log::Errorf("cannot parent '{}' under its own descendant '{}'", name_, newParent->name_);
            return;
        }
    }
    // Read before relinking, as world values depend on the parent.
    glm::vec3 worldPos = transform_.position();
    glm::quat worldRot = transform_.rotation();
    glm::vec3 worldScale = transform_.lossyScale();

    auto& from = parent_ ? parent_->children_ : scene_->roots_;
    auto it = std::find_if(from.begin(), from.end(), [this](auto& p) { return p.get() == this; });
    // Takes ownership before the erase, which would otherwise destroy this object.
    std::unique_ptr<GameObject> self = std::move(*it);
    from.erase(it);
    // The live colliders under this object now count for the new ancestors.
    const int colliders = transform_.collidersBelow();
    if (colliders && parent_) parent_->transform_.AddCollidersBelow(-colliders);
    parent_ = newParent;
    if (colliders && parent_) parent_->transform_.AddCollidersBelow(colliders);
    (newParent ? newParent->children_ : scene_->roots_).push_back(std::move(self));
    transform_.MarkChanged();  // the world pose may move even when the local one stays

    if (worldPositionStays) {
        transform_.SetPosition(worldPos);
        transform_.SetRotation(worldRot);
        glm::vec3 ps = newParent ? newParent->transform_.lossyScale() : glm::vec3(1);
        // World scale 6 under a parent scale of 2 gives local 3; a parent scale of 0 keeps 6
        // rather than dividing.
        auto div = [](float a, float b) { return b == 0 ? a : a / b; };
        transform_.SetLocalScale({div(worldScale.x, ps.x), div(worldScale.y, ps.y), div(worldScale.z, ps.z)});
    }
    bool parentActive = newParent ? newParent->activeInHierarchy_ : true;
    Scene::NoticeScope notices(*scene_);
    // Both walks return at once when the state already fits, so a move between active parents
    // makes no enable or disable calls.
    if (parentActive && activeSelf_) {
        PropagateActivation();
    } else {
        PropagateDeactivation();
    }
}

// Takes one name per turn: "Panel/Title" looks for Panel here, then Title under it. The first
// sibling that matches is final, with no return to a later namesake, and an empty path gives this
// object.
GameObject* GameObject::FindChild(std::string_view path) const {
    const GameObject* current = this;
    while (!path.empty()) {
        auto slash = path.find('/');
        std::string_view part = path.substr(0, slash);
        const GameObject* next = nullptr;
        for (auto& c : current->children_) {
            if (c->name_ == part && !c->destroyed_) {
                next = c.get();
                break;
            }
        }
        if (!next) return nullptr;
        current = next;
        path = slash == std::string_view::npos ? std::string_view{} : path.substr(slash + 1);
    }
    return const_cast<GameObject*>(current);
}

std::string GameObject::Path() const {
    return parent_ ? parent_->Path() + "/" + name_ : name_;
}

}  // namespace engine
