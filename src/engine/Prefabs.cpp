#include "engine/Prefabs.h"

#include <exception>
#include <map>

#include "engine/GameObject.h"
#include "engine/Log.h"

namespace engine {
namespace {

std::map<std::string, Prefabs::Builder, std::less<>>& Registry() {
    static std::map<std::string, Prefabs::Builder, std::less<>> registry;
    return registry;
}

}  // namespace

void Prefabs::Register(const std::string& name, Builder builder) {
    if (!builder) {
        Log::Errorf("prefab \"{}\" registered without a builder; ignored", name);
        return;
    }
    auto [it, added] = Registry().insert_or_assign(name, std::move(builder));
    if (!added) Log::Warningf("prefab \"{}\" registered again; the new builder replaces the old one", name);
}

bool Prefabs::Unregister(std::string_view name) {
    auto& registry = Registry();
    auto it = registry.find(name);
    if (it == registry.end()) return false;
    registry.erase(it);
    return true;
}

bool Prefabs::Has(std::string_view name) { return Registry().find(name) != Registry().end(); }

GameObject* Prefabs::Instantiate(std::string_view name, GameObject* parent) {
    auto& registry = Registry();
    auto it = registry.find(name);
    if (it == registry.end()) {
        Log::Errorf("unknown prefab \"{}\"", name);
        return nullptr;
    }
    // A copy, so a builder that registers or replaces prefabs does not pull
    // its own code out from under itself.
    Builder builder = it->second;
    GameObject* made = nullptr;
    try {
        made = builder(parent);
    } catch (const std::exception& e) {
        // Whatever the builder made before it threw stays in the scene; it is
        // not ours to guess which objects those were.
        Log::Errorf("prefab \"{}\" failed to build: {}", name, e.what());
        return nullptr;
    }
    if (!made) Log::Errorf("prefab \"{}\" built nothing", name);
    return made;
}

}  // namespace engine
