#pragma once
// Prefabs: named builders that make a ready object (with its components and
// children) under a parent. A builder reads its tuning values from a JSON
// asset, so the values are data while the structure is code.

#include <functional>
#include <string>
#include <string_view>

namespace engine {

class GameObject;

class Prefabs {
public:
    using Builder = std::function<GameObject*(GameObject* parent)>;

    // A second registration under the same name replaces the first, with a
    // warning line.
    static void Register(const std::string& name, Builder builder);
    // False when nothing was registered under `name`.
    static bool Unregister(std::string_view name);
    static bool Has(std::string_view name);
    // Builds a new instance; null (with an error line) for an unknown name, a
    // builder that makes nothing or one that throws.
    static GameObject* Instantiate(std::string_view name, GameObject* parent = nullptr);
};

}  // namespace engine
