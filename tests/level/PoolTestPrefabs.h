/*
 * Registers a prefab under a name and counts how often it is built, so that tests can tell a
 * reused instance from a new copy. The destructor removes the registration.
 */
#pragma once
// Small prefabs registered for the length of one test.

#include <string>
#include <vector>

#include "engine/GameObject.h"
#include "engine/Prefabs.h"

class ScopedPrefab {
public:
    // `startsActive` false builds the template inactive.
    ScopedPrefab(std::string name, bool startsActive = true) : name_(std::move(name)) {
        // The builder holds this object's address, which is why copying is disabled.
        engine::Prefabs::Register(name_, [this, startsActive](engine::GameObject* parent) {
            engine::GameObject* made = engine::GameObject::Create(name_ + "(Clone)", parent);
            if (!startsActive) made->SetActive(false);
            ++built;
            return made;
        });
    }
    ~ScopedPrefab() { engine::Prefabs::Unregister(name_); }
    ScopedPrefab(const ScopedPrefab&) = delete;
    ScopedPrefab& operator=(const ScopedPrefab&) = delete;

    const std::string& name() const { return name_; }
    int built = 0;

private:
    std::string name_;
};
