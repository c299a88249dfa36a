#pragma once
// A scene object: a name, a tag, a layer, a transform, components and
// children. Objects are owned by the scene (roots) or by their parent.
// Lifecycle order: see Scene.h.

#include <memory>
#include <string>
#include <string_view>
#include <type_traits>
#include <utility>
#include <vector>

#include "engine/Transform.h"

namespace engine {

class Component;
class Scene;

class GameObject {
public:
    GameObject(const GameObject&) = delete;
    GameObject& operator=(const GameObject&) = delete;
    ~GameObject();

    // Creates an active object under `parent` (a scene root when null) in the
    // current scene.
    static GameObject* Create(std::string name, GameObject* parent = nullptr);
    // Destroys the object and its children: at the end of the frame when called
    // during one, otherwise at once.
    static void Destroy(GameObject* object);
    // Finds an active object by name among all objects of the current scene.
    static GameObject* Find(std::string_view name);
    static GameObject* FindWithTag(std::string_view tag);

    const std::string& name() const { return name_; }
    void SetName(std::string name) { name_ = std::move(name); }
    const std::string& tag() const { return tag_; }
    void SetTag(std::string tag) { tag_ = std::move(tag); }
    bool CompareTag(std::string_view tag) const { return tag_ == tag; }
    int layer() const { return layer_; }
    void SetLayer(int layer) { layer_ = layer; }

    Transform& transform() { return transform_; }
    const Transform& transform() const { return transform_; }

    bool activeSelf() const { return activeSelf_; }
    bool activeInHierarchy() const { return activeInHierarchy_; }
    void SetActive(bool active);

    GameObject* parent() const { return parent_; }
    const std::vector<std::unique_ptr<GameObject>>& children() const { return children_; }
    std::size_t childCount() const { return children_.size(); }
    // For an object that takes children during play (a vehicle its riders).
    void ReserveChildren(std::size_t count) { children_.reserve(count); }
    GameObject* GetChild(std::size_t i) const { return children_[i].get(); }
    // Moves the object under `newParent` (a root when null), keeping its world
    // placement when asked.
    void SetParent(GameObject* newParent, bool worldPositionStays = true);
    // Finds a descendant by a path of names ("Panel/Title"), inactive ones included.
    GameObject* FindChild(std::string_view path) const;
    // The names from the root down to this object, joined by '/'.
    std::string Path() const;

    template <typename T, typename... Args>
    T* AddComponent(Args&&... args) {
        static_assert(std::is_base_of_v<Component, T>, "AddComponent needs a type derived from engine::Component");
        auto owned = std::make_unique<T>(std::forward<Args>(args)...);
        T* raw = owned.get();
        Attach(std::move(owned));
        return raw;
    }

    // Adds a component made earlier (kept aside so adding it allocates
    // nothing); it wakes and enables as a new one does.
    template <typename T>
    T* AddComponent(std::unique_ptr<T> made) {
        static_assert(std::is_base_of_v<Component, T>, "AddComponent needs a type derived from engine::Component");
        T* raw = made.get();
        Attach(std::move(made));
        return raw;
    }
    // For an object that gains components during play.
    void ReserveComponents(std::size_t count);

    template <typename T>
    T* GetComponent() const {
        for (auto& c : components_)
            if (auto* t = dynamic_cast<T*>(c.get())) return t;
        return nullptr;
    }

    template <typename T>
    void GetComponents(std::vector<T*>& out) const {
        for (auto& c : components_)
            if (auto* t = dynamic_cast<T*>(c.get())) out.push_back(t);
    }

    template <typename T>
    T* GetComponentInChildren(bool includeInactive = false) const {
        if (!includeInactive && !activeInHierarchy_) return nullptr;
        if (T* t = GetComponent<T>()) return t;
        for (auto& child : children_)
            if (T* t = child->template GetComponentInChildren<T>(includeInactive)) return t;
        return nullptr;
    }

    template <typename T>
    void GetComponentsInChildren(std::vector<T*>& out, bool includeInactive = false) const {
        if (!includeInactive && !activeInHierarchy_) return;
        GetComponents<T>(out);
        for (auto& child : children_) child->template GetComponentsInChildren<T>(out, includeInactive);
    }

    template <typename T>
    T* GetComponentInParent() const {
        for (const GameObject* o = this; o; o = o->parent_)
            if (T* t = o->GetComponent<T>()) return t;
        return nullptr;
    }

    const std::vector<std::unique_ptr<Component>>& components() const { return components_; }

    // Kept across scene loads (roots only).
    void DontDestroyOnLoad() { persistent_ = true; }
    bool persistent() const { return persistent_; }
    bool destroyed() const { return destroyed_; }
    Scene& scene() const { return *scene_; }

private:
    friend class Scene;
    friend class Component;

    GameObject(Scene* scene, std::string name);
    void Attach(std::unique_ptr<Component> component);
    void PropagateActivation();
    void PropagateDeactivation();
    void EnableComponent(Component& c);
    void DisableComponent(Component& c);

    Scene* scene_;
    std::string name_;
    std::string tag_ = "Untagged";
    int layer_ = 0;
    bool activeSelf_ = true;
    bool activeInHierarchy_ = false;
    bool persistent_ = false;
    bool destroyed_ = false;
    GameObject* parent_ = nullptr;
    std::vector<std::unique_ptr<GameObject>> children_;
    std::vector<std::unique_ptr<Component>> components_;
    Transform transform_{this};
};

}  // namespace engine
